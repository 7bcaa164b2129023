#!/usr/bin/env bash
# Builds everything, checks that the includes keep the folders' layering,
# and runs the whole test suite: unit and end-to-end tests (each
# end-to-end test starts its own Xvfb), the same again under
# AddressSanitizer and UndefinedBehaviorSanitizer, a random-input soak of
# the sanitized editor, and bounded fuzzing runs of the map file decoder
# and the datafile check.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
cd "$repo"

scripts/install-deps.sh --tests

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

echo "== fuzzing the map file decoder and the datafile check"
CXX=clang++ cmake -S . -B build-fuzz -DTESSARN_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$jobs" --target fuzz_map_record fuzz_datafile_scan
build-fuzz/tests/fuzz_map_record -runs=30000 -seed=1 -max_len=20100 \
  -seed_inputs=tests/golden/columns.map -artifact_prefix=build-fuzz/
seeds() { printf '%s,' "$1"/* | sed 's/,$//'; }
build-fuzz/tests/fuzz_datafile_scan -runs=200000 -seed=1 -max_len=4096 \
  -seed_inputs="$(seeds tests/fuzz/seeds/datafile)" -artifact_prefix=build-fuzz/
