#!/usr/bin/env bash
# Builds the demo as a web page (the usage below says how).
set -euo pipefail

usage="usage: bash tools/build-web.sh [CMAKE-OPTION...]
Builds the demo as a web page with Debian's Emscripten into build-web/:
  index.html, page.js          the page, served from the folder
  lightsource-simd.js/.wasm    the module with WebAssembly SIMD (the SSE2 kernel sets)
  lightsource-scalar.js/.wasm  the plain module, for browsers without SIMD
  lightsource.html             the page in one file, modules inside, for file://
Installs missing Debian packages first. The arguments go to CMake's
configure step of both modules. To look at the page:
  python3 -m http.server --directory build-web --bind 127.0.0.1
  LIGHTSOURCE_JOBS  parallel jobs of each build (default: all cores)"
if [[ ${1-} == --help || ${1-} == -h ]]; then
  echo "$usage"
  exit 0
fi
cd "$(dirname "$0")/.."

bash tools/install-deps.sh web
jobs=${LIGHTSOURCE_JOBS:-$(nproc 2>/dev/null || echo 2)}

# Emscripten's own scripts need Debian's node modules (acorn), which a
# Node.js from elsewhere does not look for.
for modules in /usr/share/nodejs /usr/lib/nodejs; do
  if [[ -d $modules && ":${NODE_PATH:-}:" != *":$modules:"* ]]; then
    export NODE_PATH=${NODE_PATH:+$NODE_PATH:}$modules
  fi
done

out=build-web
build() {  # folder, then CMake options
  local dir=$1; shift
  emcmake cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DLIGHTSOURCE_HOST=OFF \
    -DLIGHTSOURCE_TESTS=OFF -DLIGHTSOURCE_BENCH=OFF "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}
build "$out/cmake-simd" -DLIGHTSOURCE_WEB_SIMD=ON "$@"
build "$out/cmake-scalar" -DLIGHTSOURCE_WEB_SIMD=OFF "$@"

for kind in simd scalar; do
  for file in "lightsource-$kind.js" "lightsource-$kind.wasm" "lightsource-$kind-single.js"; do
    cp "$out/cmake-$kind/$file" "$out/$file"
  done
done
cp web/index.html web/page.js "$out/"
node web/bundle_page.mjs "$out"
echo "build-web: the page is $out/index.html (serve the folder) or $out/lightsource.html (one file)"
