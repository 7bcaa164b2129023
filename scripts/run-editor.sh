#!/usr/bin/env bash
# Builds the editor and starts it in its working folder (by default maps/
# in the repository), where the datafiles and the map file live. Datafiles
# already in the folder are kept, so your own tile.dat stays in use.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
workdir=${TESSARN_WORKDIR:-$repo/maps}

"$repo/scripts/install-deps.sh"
cmake -S "$repo" -B "$repo/build" >/dev/null
cmake --build "$repo/build" -j"$(nproc)"

mkdir -p "$workdir"
for f in tile.dat tesar.dat; do
  [[ -e "$workdir/$f" ]] || cp "$repo/build/data/$f" "$workdir/$f"
done
cd "$workdir"
exec "$repo/build/tessarn" "$@"
