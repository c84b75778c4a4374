#!/usr/bin/env bash
# From a fresh clone: installs the packages, builds everything into build/, then
# shows the built Velmora VST3 running in the test host: what a host sees of it,
# audio through it, its state carried to the VST 2.4 build and back, and its
# panel. Without a display the panel is drawn on a virtual X server and saved as
# a picture.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib/common.sh

bash tools/install-packages.sh
bash tools/build.sh

host=build/tools/testhost/quorvel-testhost
artefacts=build/builds/Velmora_artefacts/Release
vst3="$artefacts/VST3/Velmora.vst3"
vst2="$artefacts/VST/Velmora.so"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "== Velmora.vst3 as a host sees it"
"$host" "$vst3" --info --audio --save-state "$work/vst3.state"

echo
echo "== the VST3 state carried to the VST 2.4 build and back"
"$host" "$vst2" --info --load-state "$work/vst3.state" --save-state "$work/vst2.state"
"$host" "$vst3" --load-state "$work/vst2.state" --save-state "$work/back.state"
cmp "$work/vst3.state" "$work/back.state"
echo "the state came back byte for byte"

# The panel at "M", from a settings file in a temporary home folder (the user's
# own settings stay untouched).
echo
echo "== the panel"
if [ -n "${DISPLAY:-}" ]; then
    "$host" "$vst3" --scale 0.5 --editor 15
else
    shots="$PWD/build/screenshots"
    mkdir -p "$shots"
    "${quorvel_xvfb[@]}" "$host" "$vst3" --scale 0.5 --screenshot "$shots/Velmora-M.png"
    echo "no display here: the panel was drawn on a virtual X server, see $shots/Velmora-M.png"
fi
