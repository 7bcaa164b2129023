#!/usr/bin/env bash
# Builds the editor and starts it in its working folder (by default maps/
# in the repository), where the map file and its tile.dat live; the default
# tile.dat is copied there only if none is, so your own stays in use. The
# editor's own art comes from the build tree.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
workdir=${TESSARN_WORKDIR:-$repo/maps}

"$repo/scripts/install-deps.sh"
cmake -S "$repo" -B "$repo/build" >/dev/null
cmake --build "$repo/build" -j"$(nproc)"

mkdir -p "$workdir"
[[ -e "$workdir/tile.dat" ]] || cp "$repo/build/data/tile.dat" "$workdir/tile.dat"
cd "$workdir"
exec "$repo/build/tessarn" "$@"
