#!/usr/bin/env bash
# Cross-builds and runs the core tests for 64-bit ARM (the usage below says how).
set -euo pipefail

usage="usage: bash tools/check_arm64.sh [FOLDER]
Cross-builds the core library and its tests for 64-bit ARM into FOLDER
(default build-arm64) and runs them under user-mode emulation, so that the
NEON raster paths are compared with the scalar code and the golden frames.
Needs g++-aarch64-linux-gnu and qemu-user (bash tools/install-deps.sh test).
  LIGHTSOURCE_JOBS  parallel jobs of the build and the tests (default: all cores)"
if [[ ${1-} == --help || ${1-} == -h ]]; then
  echo "$usage"
  exit 0
fi
cd "$(dirname "$0")/.."

dir=${1:-build-arm64}
jobs=${LIGHTSOURCE_JOBS:-$(nproc 2>/dev/null || echo 2)}

for program in aarch64-linux-gnu-g++ qemu-aarch64; do
  command -v "$program" >/dev/null 2>&1 ||
    { echo "check_arm64: $program not found (run tools/install-deps.sh test)" >&2; exit 1; }
done

cmake -S . -B "$dir" --toolchain cmake/aarch64-linux-gnu.cmake -DCMAKE_BUILD_TYPE=Release \
  -DLIGHTSOURCE_HOST=OFF -DLIGHTSOURCE_TESTS=ON -DLIGHTSOURCE_BENCH=OFF >/dev/null
cmake --build "$dir" -j "$jobs"
ctest --test-dir "$dir" --no-tests=error --output-on-failure -j "$jobs"
