#!/usr/bin/env bash
# Builds everything, checks that the includes keep the folders' layering,
# and runs the whole test suite: unit and end-to-end tests (each
# end-to-end test starts its own Xvfb), the installation (into a temporary
# prefix, and as a Debian package unpacked into a scratch root,
# tests/check_install.sh), the unit and end-to-end tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer, a random-input soak of
# the sanitized editor, and bounded fuzzing runs of the map file decoder,
# the level record, the journal reader, the kept work a starting run finds,
# the datafile check and tessarn-map's CSV, Tiled JSON and Tiled XML importers;
# at the end, a check that no editor the suite started left the library's
# shared-memory frame behind.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
cd "$repo"

scripts/install-deps.sh --tests

# Every editor the tests start is logged here by its pid, so that the end
# can check that none left the library's shared-memory frame behind.
export TESSARN_TEST_PID_LOG="$repo/build/test-editor-pids"
mkdir -p build
: >"$TESSARN_TEST_PID_LOG"

echo "== build and test"
cmake -S . -B build -DTESSARN_TESTS=ON >/dev/null
cmake --build build -j"$jobs"
scripts/check-layers.sh
ctest --test-dir build --output-on-failure -j"$jobs" -LE soak

echo "== sanitizer build and test"
cmake -S . -B build-asan -DTESSARN_TESTS=ON -DTESSARN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-asan -j"$jobs"
ctest --test-dir build-asan --output-on-failure -j"$jobs" -LE soak

echo "== soak of the sanitized editor"
TESSARN_SOAK_BINARY="$repo/build-asan/tessarn" ctest --test-dir build --output-on-failure -L soak

echo "== fuzzing the map file, level record and journal readers, the kept work at start, the datafile check" \
  "and the three importers"
CXX=clang++ cmake -S . -B build-fuzz -DTESSARN_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$jobs" --target fuzz_map_record fuzz_level_record fuzz_journal_read fuzz_kept_work \
  fuzz_datafile_scan fuzz_csv_import fuzz_tmj_import fuzz_tmx_import
# Seeds made here rather than kept: a map of version 0.55, and a map as
# tessarn-map exports it to CSV and to Tiled, JSON and XML in each encoding.
seeds=build-fuzz/seeds
mkdir -p "$seeds"
{ head -c 8 tests/golden/columns.map; printf '\xcd\xcc\x0c\x3f'; tail -c +13 tests/golden/columns.map; } \
  >"$seeds/version_055.map"
build/tessarn-map export tests/golden/columns.map "$seeds/columns.csv"
build/tessarn-map export tests/golden/columns.map "$seeds/columns.tmj" --tiles build/data/tile.dat
for encoding in csv base64 zlib gzip zstd; do
  build/tessarn-map export tests/golden/columns.map "$seeds/columns_$encoding.tmx" --tiles build/data/tile.dat \
    --encoding "$encoding"
done
# The kept work's inputs: a first byte of 0 lays the rest out as a journal, of 1 as a copy.
for journal in tests/fuzz/seeds/journal/*; do
  { printf '\0'; cat "$journal"; } >"$seeds/kept_$(basename "$journal")"
done
{ printf '\1'; cat tests/golden/columns.map; } >"$seeds/kept_columns.map"
list() { printf '%s,' "$@" | sed 's/,$//'; }
fuzz() { "build-fuzz/tests/$1" -seed=1 -artifact_prefix=build-fuzz/ "${@:2}"; }
fuzz fuzz_map_record -runs=30000 -max_len=20100 \
  -seed_inputs="$(list tests/golden/columns.map "$seeds/version_055.map")"
fuzz fuzz_level_record -runs=30000 -max_len=4096 -seed_inputs="$(list tests/fuzz/seeds/level/*)"
fuzz fuzz_journal_read -runs=30000 -max_len=8192 -seed_inputs="$(list tests/fuzz/seeds/journal/*)"
fuzz fuzz_kept_work -runs=5000 -max_len=8192 -seed_inputs="$(list "$seeds"/kept_*)"
fuzz fuzz_datafile_scan -runs=200000 -max_len=4096 -seed_inputs="$(list tests/fuzz/seeds/datafile/*)"
fuzz fuzz_csv_import -runs=20000 -max_len=65536 -seed_inputs="$(list tests/fuzz/seeds/csv/* "$seeds/columns.csv")"
fuzz fuzz_tmj_import -runs=20000 -max_len=65536 -seed_inputs="$(list tests/fuzz/seeds/tmj/* "$seeds/columns.tmj")"
fuzz fuzz_tmx_import -runs=20000 -max_len=65536 \
  -seed_inputs="$(list tests/fuzz/seeds/tmx/* "$seeds"/columns_*.tmx)"

echo "== shared memory left by the suite's editors"
left=$(awk 'NR == FNR { ours[$1] = $2; next } FNR > 1 && ($5 in ours) { print "segment " $2 ", made by editor " $5 " of " ours[$5] }' \
  "$TESSARN_TEST_PID_LOG" /proc/sysvipc/shm)
if [[ -n $left ]]; then
  echo "$left"
  exit 1
fi
echo "none, of $(wc -l <"$TESSARN_TEST_PID_LOG") editors"
