#!/usr/bin/env bash
# The JUCE module tree every build compiles, Linux and Windows alike: a tree of
# links to Debian's modules, with real, patched copies of the few files that need
# a fix. The Windows fixes are in files only the Windows build compiles.
#   tools/juce/patch-juce-modules.sh <Debian's module folder> <output folder>
set -euo pipefail

source_dir="$(realpath "$1")"
out="$(realpath -m "$2")"
stamp="$out/.quorvel-patched"
[ -f "$stamp" ] && [ "$stamp" -nt "$0" ] && exit 0

rm -rf "$out"
mkdir -p "$(dirname "$out")"
cp -rs "$source_dir" "$out"

# patch <file in the tree> <python expression over text>: fails when the text to
# change is not found, so a JUCE update cannot slip past unpatched.
patch_file() {
    local file="$out/$1"
    local real
    real="$(readlink -f "$file")"
    rm "$file"
    python3 - "$real" "$file" "$2" "$3" <<'PY'
import sys
src, dst, old, new = sys.argv[1:5]
text = open(src, encoding="utf-8").read()
if old not in text:
    sys.exit(f"{src}: the text to patch is not there")
open(dst, "w", encoding="utf-8").write(text.replace(old, new, 1))
PY
}

# 32-bit MinGW has a working __uuidof; JUCE's stand-in for it returns null ids there.
patch_file juce_core/native/juce_win32_ComSmartPtr.h \
    '#if (JUCE_MINGW && JUCE_32BIT) || (! defined (_MSC_VER) && ! defined (__uuidof))' \
    '#if ! defined (_MSC_VER) && ! defined (__uuidof)'

# Wine's WinINet takes the receive and send time-outs only from the request
# handle; without them a server that accepts and never answers blocks for ever.
patch_file juce_core/native/juce_win32_Network.cpp \
'        if (request != nullptr)
        {
            INTERNET_BUFFERS buffers = {};' \
'        if (request != nullptr)
        {
            applyTimeout (request, INTERNET_OPTION_RECEIVE_TIMEOUT);
            applyTimeout (request, INTERNET_OPTION_SEND_TIMEOUT);

            INTERNET_BUFFERS buffers = {};'

# The VST3 wrapper copied each bus's channel mapping, and with it a std::vector,
# on every process call: a heap allocation on the audio thread.
patch_file juce_audio_processors/format_types/juce_VST3Common.h \
'            const auto mapping = map[busIndex];' \
'            const auto& mapping = map[busIndex];'

# The X11 layer keeps one parent position for every embedded window of the
# library, so with two editors open in their own host windows each seemed to be
# covered by the one in front: a wheel turn or a press on the other editor went to
# the front one's control. Only X knows how windows of different hosts overlap,
# and X sent the event to this one.
patch_file juce_gui_basics/native/juce_linux_Windowing.cpp \
'            if (auto* peer = static_cast<LinuxComponentPeer*> (otherPeer))
                if (peer->contains' \
'            if (auto* peer = static_cast<LinuxComponentPeer*> (otherPeer))
                if ((peer->parentWindow == 0 || peer->parentWindow == parentWindow) && peer->contains'

touch "$stamp"
