#!/usr/bin/env bash
# Builds the demo and runs it (the usage below says how).
set -euo pipefail

usage="usage: bash tools/demo.sh [--help]
Builds the demo (build/lightsource) and runs it in assets/, the folder that
holds the logo; Escape or the window's close box ends it. Installs missing
Debian packages first. Needs a display: DISPLAY or WAYLAND_DISPLAY set.
For the demo's own options run build/lightsource --help."
case "${1-}" in
  --help | -h) echo "$usage"; exit 0 ;;
  "") ;;
  *) echo "demo.sh: unexpected argument $1 (bash tools/demo.sh --help)" >&2; exit 2 ;;
esac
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
