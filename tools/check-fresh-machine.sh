#!/usr/bin/env bash
# The README's two commands on a machine where nothing of ours has run before: a
# minimal Debian 12 root (mmdebstrap, nothing in it but apt) gets a clean clone of
# a branch, then `bash tools/build-and-show.sh` and `bash tools/run-tests.sh` run
# in it as root with no standard input. The root is removed afterwards, whatever
# happens. Not part of CI: it downloads every package and builds from nothing.
#
#   bash tools/check-fresh-machine.sh [branch or commit, default main]
#   taskset -c 0-3 bash tools/check-fresh-machine.sh   # on 4 of the machine's cores
#
# Needs root and the mmdebstrap package. The root is made under QUORVEL_FRESH_DIR
# (default /var/tmp). The last lines give each command's result and time.
set -euo pipefail
self="$(realpath "$0")"

inside() {
    # In a mount and process namespace of its own: the mounts vanish with it, and
    # so does anything the commands left running (a wineserver, an X server).
    local root="$1"
    mount -t proc proc "$root/proc"
    mount --bind /dev "$root/dev"
    mount -t tmpfs shm "$root/dev/shm"
    mount --bind /sys "$root/sys"
    mount -t tmpfs tmp "$root/tmp"

    local name status start took failed=0
    local -a results=()
    for name in build-and-show run-tests; do
        echo "== bash tools/$name.sh" >&2
        start=$SECONDS
        status=0
        chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
            PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
            bash -c "cd /root/quorvel && bash tools/$name.sh" < /dev/null || status=$?
        took=$((SECONDS - start))
        results+=("$(printf '%-16s %s, %d min %02d s' "$name" \
            "$([ "$status" = 0 ] && echo passed || echo "FAILED (exit $status)")" $((took / 60)) $((took % 60)))")
        echo "== ${results[-1]}" >&2
        [ "$status" = 0 ] || failed=1
    done
    echo
    echo "== on a fresh Debian 12 root, $(nproc) cores"
    printf '%s\n' "${results[@]}"
    [ "$failed" = 0 ]
}

if [ "${1:-}" = "--inside" ]; then
    inside "$2"
    exit
fi

ref="${1:-main}"
[ "$(id -u)" -eq 0 ] || { echo "run as root: it makes and enters a chroot" >&2; exit 1; }
command -v mmdebstrap > /dev/null || { echo "needs mmdebstrap (apt-get install mmdebstrap)" >&2; exit 1; }
# The repository itself (a worktree's own folder would hand git its changes too).
repo="$(git -C "$(dirname "$self")" rev-parse --path-format=absolute --git-common-dir)"
commit="$(git -C "$repo" rev-parse --verify "$ref^{commit}")"

work="$(mktemp -d "${QUORVEL_FRESH_DIR:-/var/tmp}/quorvel-fresh.XXXXXX")"
root="$work/root"
cleanup() {
    # The mounts lived in the namespace only; refuse to delete through one anyway.
    if findmnt -rn -o TARGET | grep -q "^$root/"; then
        echo "still mounted under $root: left in place" >&2
        return
    fi
    rm -rf --one-file-system "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# The machine's own apt sources, as they are.
sources=()
[ -f /etc/apt/sources.list ] && grep -q '^[[:space:]]*deb[[:space:]]' /etc/apt/sources.list && sources+=(/etc/apt/sources.list)
for f in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sources+=("$f")
done
[ ${#sources[@]} -gt 0 ] || { echo "no apt source on this machine to make the root from" >&2; exit 1; }

echo "== a minimal Debian 12 root in $root" >&2
start=$SECONDS
mmdebstrap --quiet --variant=apt bookworm "$root" "${sources[@]}" < /dev/null
# What an installed machine has and a bare root lacks: name resolution.
for f in /etc/resolv.conf /etc/hosts; do
    [ -s "$root$f" ] || cp "$f" "$root$f"
done
echo "made in $((SECONDS - start)) s" >&2

echo "== a clean clone of $ref ($commit)" >&2
git clone --quiet --no-hardlinks "$repo" "$root/root/quorvel"
git -C "$root/root/quorvel" checkout --quiet --detach "$commit"

unshare --mount --pid --fork --kill-child --propagation private -- bash "$self" --inside "$root"
