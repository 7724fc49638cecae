#!/usr/bin/env bash
# Builds and runs every test (the usage below says how).
set -euo pipefail

usage="usage: bash tools/check.sh [--help]
Builds and runs every test. Installs missing Debian packages first. The
suites are independent and run side by side, each into its own log in
build-logs/, printed once all have ended:
  asan   the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer at -O0
  tsan   the host tests under ThreadSanitizer
  fuzz   the bitmap loader's libFuzzer target for a bounded time
  arm64  the core tests cross-built for arm64, under emulation (the NEON paths)
  linux  the whole suite in the optimised build
  win32, win64  the Windows builds (mingw-w64) with their tests under Wine:
         the core suite, the frames against the linux build's, and on
         win32 the demo itself on a private X server
  web    the page's two WebAssembly modules under node and the page itself
         in headless Chromium, against the linux build's frames tool
  desktop  the linux build's demo on real desktops: window managers on
         Xvfb and Wayland compositors run headless, side by side
It ends with \"suites: N passed, N failed\" and fails when any suite failed.
  LIGHTSOURCE_JOBS          parallel jobs of each build and each ctest (default: all cores)
  LIGHTSOURCE_FUZZ_SECONDS  how long the fuzzer runs (default 60)"
case "${1-}" in
  --help | -h) echo "$usage"; exit 0 ;;
  "") ;;
  *) echo "check.sh: unexpected argument $1 (bash tools/check.sh --help)" >&2; exit 2 ;;
esac
cd "$(dirname "$0")/.."

bash tools/install-deps.sh test

jobs=${LIGHTSOURCE_JOBS:-$(nproc 2>/dev/null || echo 2)}
fuzz_seconds=${LIGHTSOURCE_FUZZ_SECONDS:-60}
logs=build-logs
rm -rf "$logs"
mkdir -p "$logs"

# The end-to-end tests drive real windows on X servers of their own while
# every suite builds and tests side by side; a test that fails gets one more
# run, and one that fails twice fails the suite. A first failure still
# stands in the suite's log.
retry=(--repeat until-pass:2)

configure_and_build() {  # folder, then cmake options
  local dir=$1; shift
  cmake -S . -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

suite_asan() {
  configure_and_build build-asan -DCMAKE_BUILD_TYPE=Debug -DLIGHTSOURCE_SANITIZE=ON -DLIGHTSOURCE_TESTS=ON -DLIGHTSOURCE_BENCH=OFF
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --no-tests=error --output-on-failure -j "$jobs" -LE desktop "${retry[@]}"
}

suite_tsan() {
  configure_and_build build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLIGHTSOURCE_TSAN=ON -DLIGHTSOURCE_TESTS=ON -DLIGHTSOURCE_BENCH=OFF
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    ctest --test-dir build-tsan --no-tests=error --output-on-failure -j "$jobs" -L host "${retry[@]}"
}

suite_fuzz() {
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLIGHTSOURCE_FUZZ=ON -DLIGHTSOURCE_TESTS=ON -DLIGHTSOURCE_BENCH=OFF >/dev/null
  cmake --build build-fuzz -j "$jobs" --target lightsource-fuzz-bitmap
  fuzz_corpus=$(mktemp -d)
  trap 'rm -rf "$fuzz_corpus"' EXIT
  echo "fuzzing the bitmap loader for ${fuzz_seconds} s"
  build-fuzz/lightsource-fuzz-bitmap -max_total_time="$fuzz_seconds" -max_len=4096 -print_final_stats=1 \
    -artifact_prefix=build-fuzz/ "$fuzz_corpus" tests/fuzz/seeds 2>&1 | tail -n 20
}

suite_arm64() {
  LIGHTSOURCE_JOBS=$jobs bash tools/check_arm64.sh
}

suite_linux() {
  configure_and_build build -DCMAKE_BUILD_TYPE=Release -DLIGHTSOURCE_TESTS=ON -DLIGHTSOURCE_BENCH=ON
  # The Windows suites compare with this build's programs from here on.
  touch "$logs/linux.built"
  ctest --test-dir build --no-tests=error --output-on-failure -j "$jobs" -LE desktop "${retry[@]}"
}

wait_for_linux_build() {
  while [[ ! -e "$logs/linux.built" ]]; do
    if [[ -e "$logs/linux.status" ]]; then
      echo "the linux build failed: nothing to compare with"
      return 1
    fi
    sleep 1
  done
}

suite_windows() {  # folder, toolchain
  local dir=$1 toolchain=$2
  configure_and_build "$dir" --toolchain "cmake/$toolchain.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DLIGHTSOURCE_TESTS=ON -DLIGHTSOURCE_BENCH=ON -DLIGHTSOURCE_LINUX_BUILD="$PWD/build"
  wait_for_linux_build
  ctest --test-dir "$dir" --no-tests=error --output-on-failure -j "$jobs" "${retry[@]}"
}

# The desktops run the linux build's programs; the suite times itself (CPU
# of everything it started, and the wall clock), the figures that say what
# it costs.
suite_desktop() {
  wait_for_linux_build
  local started=$SECONDS
  local status=0
  ctest --test-dir build --no-tests=error --output-on-failure -j "$jobs" -L desktop "${retry[@]}" || status=$?
  times >"$logs/desktop.times"  # in this shell: a subshell would count only itself
  tail -n 1 "$logs/desktop.times" | awk -v wall=$((SECONDS - started)) '{
    split($1, u, /[ms]/); split($2, s, /[ms]/)
    printf "desktop suite: %.0f s of CPU (user + sys), %d s of wall time\n", u[1] * 60 + u[2] + s[1] * 60 + s[2], wall }'
  return "$status"
}

suite_win32() { suite_windows build-win32 i686-w64-mingw32; }
suite_win64() { suite_windows build-win64 x86_64-w64-mingw32; }

suite_web() {
  LIGHTSOURCE_JOBS=$jobs bash tools/build-web.sh
  # The browser driver as the lock file pins it, with no install scripts:
  # nothing is downloaded but the packages, the browser is Debian's. Kept
  # while the package files are the ones it was installed from.
  local npm=build-web/npm
  if ! cat tests/web/package.json tests/web/package-lock.json | cmp -s - "$npm/installed-from"; then
    rm -f "$npm/installed-from"
    mkdir -p "$npm"
    cp tests/web/package.json tests/web/package-lock.json "$npm/"
    npm ci --prefix "$npm" --ignore-scripts --no-audit --no-fund
    cat tests/web/package.json tests/web/package-lock.json >"$npm/installed-from"
  fi
  wait_for_linux_build
  node --test tests/web/*.test.mjs
}

suites=(asan tsan fuzz arm64 linux win32 win64 web desktop)
declare -A suite_of_pid
for name in "${suites[@]}"; do
  (
    set -euo pipefail
    started=$SECONDS
    status=0
    ( set -euo pipefail; "suite_$name" ) >"$logs/$name.log" 2>&1 &
    wait $! || status=$?
    echo "$status $((SECONDS - started))" >"$logs/$name.status"
    exit "$status"
  ) &
  suite_of_pid[$!]=$name
done

echo "== running ${suites[*]} side by side (logs in $logs/)"
while ((${#suite_of_pid[@]})); do
  ended_pid=
  wait -n -p ended_pid "${!suite_of_pid[@]}" || true
  name=${suite_of_pid[$ended_pid]}
  unset "suite_of_pid[$ended_pid]"
  read -r status seconds <"$logs/$name.status"
  echo "== $name: $([[ $status == 0 ]] && echo passed || echo "FAILED (exit $status)") after $seconds s"
done

passed=0
failed=0
failed_names=()
for name in "${suites[@]}"; do
  read -r status seconds <"$logs/$name.status"
  echo
  echo "======== $name ($([[ $status == 0 ]] && echo passed || echo FAILED), $seconds s)"
  cat "$logs/$name.log"
  if [[ $status == 0 ]]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    failed_names+=("$name")
  fi
done
echo
[[ $failed == 0 ]] || echo "failed suites: ${failed_names[*]}"
echo "suites: $passed passed, $failed failed"
[[ $failed == 0 ]]
