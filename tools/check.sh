#!/usr/bin/env bash
# Builds and runs every test: the optimised build, the same suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer at -O0, the host tests under
# ThreadSanitizer, the bitmap-loader fuzzer for a bounded time, and the core
# tests cross-built for arm64 and run under emulation (the NEON paths).
# Installs missing Debian packages first.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh test

jobs=$(nproc 2>/dev/null || echo 2)
fuzz_seconds=${LIGHTSOURCE_FUZZ_SECONDS:-60}

configure_and_build() {  # folder, then cmake options
  local dir=$1; shift
  cmake -S . -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

echo "== sanitizer build (ASan + UBSan, -O0)"
configure_and_build build-asan -DCMAKE_BUILD_TYPE=Debug -DLIGHTSOURCE_SANITIZE=ON -DLIGHTSOURCE_TESTS=ON -DLIGHTSOURCE_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --no-tests=error --output-on-failure -j "$jobs"

echo "== thread sanitizer build (host tests)"
configure_and_build build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLIGHTSOURCE_TSAN=ON -DLIGHTSOURCE_TESTS=ON -DLIGHTSOURCE_BENCH=OFF
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir build-tsan --no-tests=error --output-on-failure -j "$jobs" -L host

echo "== fuzzing the bitmap loader for ${fuzz_seconds} s"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLIGHTSOURCE_FUZZ=ON -DLIGHTSOURCE_TESTS=ON -DLIGHTSOURCE_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs" --target lightsource-fuzz-bitmap
fuzz_corpus=$(mktemp -d)
trap 'rm -rf "$fuzz_corpus"' EXIT
build-fuzz/lightsource-fuzz-bitmap -max_total_time="$fuzz_seconds" -max_len=4096 -print_final_stats=1 \
  -artifact_prefix=build-fuzz/ "$fuzz_corpus" tests/fuzz/seeds 2>&1 | tail -n 20

echo "== arm64 build (NEON paths, emulated)"
bash tools/check_arm64.sh

echo "== optimised build"
configure_and_build build -DCMAKE_BUILD_TYPE=Release -DLIGHTSOURCE_TESTS=ON -DLIGHTSOURCE_BENCH=ON
ctest --test-dir build --no-tests=error --output-on-failure -j "$jobs"
