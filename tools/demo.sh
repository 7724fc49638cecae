#!/usr/bin/env bash
# Builds the demo and runs it in the folder that holds the logo.
# Installs missing Debian packages first.
set -euo pipefail
cd "$(dirname "$0")/.."

# Said before anything is built: without a display there is nothing to show on.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${SDL_VIDEODRIVER:-}" ]]; then
  echo "demo: no display: DISPLAY and WAYLAND_DISPLAY are unset (run it on a desktop, or under Xvfb)" >&2
  exit 1
fi

bash tools/install-deps.sh build
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DLIGHTSOURCE_TESTS=OFF -DLIGHTSOURCE_BENCH=OFF >/dev/null
cmake --build build -j "$jobs" --target lightsource
cd assets
exec ../build/lightsource
