#!/usr/bin/env bash
# Builds the Windows programs with Debian's mingw-w64, linked statically:
# build-win32 (32-bit x86, the system's own target) and build-win64, each
# with lightsource.exe, lightsource-frames.exe, lightsource-make-logo.exe,
# lightsource-bench.exe and the core tests. Installs missing Debian packages
# first. Further arguments go to CMake's configure step of both builds.
#   bash tools/build-windows.sh
#   ctest --test-dir build-win32      # the tests, under Wine
set -euo pipefail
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
