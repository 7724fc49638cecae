#!/usr/bin/env bash
# Builds the Windows programs (the usage below says how).
set -euo pipefail

usage="usage: bash tools/build-windows.sh [CMAKE-OPTION...]
Builds the Windows programs with Debian's mingw-w64, linked statically:
build-win32 (32-bit x86, the system's own target) and build-win64, each
with lightsource.exe, lightsource-frames.exe, lightsource-make-logo.exe,
lightsource-bench.exe and the core tests. Installs missing Debian packages
first. The arguments go to CMake's configure step of both builds
(-DLIGHTSOURCE_TESTS=OFF: the programs alone, no Wine needed).
  ctest --test-dir build-win32      # then the tests, under Wine
  LIGHTSOURCE_JOBS  parallel jobs of each build (default: all cores)"
if [[ ${1-} == --help || ${1-} == -h ]]; then
  echo "$usage"
  exit 0
fi
cd "$(dirname "$0")/.."

bash tools/install-deps.sh windows
jobs=${LIGHTSOURCE_JOBS:-$(nproc 2>/dev/null || echo 2)}

build() {  # folder, toolchain, then CMake options
  local dir=$1 toolchain=$2; shift 2
  cmake -S . -B "$dir" --toolchain "cmake/$toolchain.cmake" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

build build-win32 i686-w64-mingw32 "$@"
build build-win64 x86_64-w64-mingw32 "$@"
