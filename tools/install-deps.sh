#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (the usage below
# says how).
set -euo pipefail

usage="usage: bash tools/install-deps.sh [build|windows|web|desktop|test]
Installs the Debian packages that are missing for
  build    the Linux build (the default)
  windows  the Windows builds (mingw-w64) and Wine, which runs their tests
  web      the web page's build (Emscripten, with its own clang and Node.js)
  desktop  the desktops the demo is tested on: window managers for Xvfb,
           Wayland compositors, their screenshot tools, and the virtual
           keyboard's libraries
  test     all of them, and what every test needs (Chromium for the page's,
           xscreensaver for the screensaver's)
with apt-get, through sudo when not run as root."
if [[ ${1-} == --help || ${1-} == -h ]]; then
  echo "$usage"
  exit 0
fi

build_packages=(cmake g++ make pkg-config libstb-dev zlib1g-dev libsdl2-dev libx11-dev
                libsdl2-ttf-dev fonts-dejavu-core)
# GoogleTest's sources (googletest) for the cross builds' tests; the -posix
# compilers have the std::thread and std::mutex GoogleTest needs. wine32 is
# a package of the i386 architecture.
windows_packages=(cmake make libstb-dev libz-mingw-w64-dev googletest python3
                  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix
                  wine wine64 wine32:i386)
web_packages=(emscripten)
# The screensaver's tests run it under a real xscreensaver daemon.
saver_packages=(xscreensaver xscreensaver-data)
test_packages=(chromium libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
               xvfb xdotool x11-utils imagemagick python3
               googletest g++-aarch64-linux-gnu qemu-user ffmpeg openbox
               dpkg-dev lintian desktop-file-utils mandoc groff-base man-db
               xserver-xorg-core xserver-xorg-video-dummy)
# The decoration plugin draws the title bar of Wayland windows on
# compositors that leave it to the client (weston, mutter), as desktops do.
# mutter run headless shows its output only as a PipeWire stream (a daemon,
# its session manager and GStreamer to take frames) and takes keys over
# D-Bus (python3-gi).
desktop_packages=(xvfb xdotool x11-utils imagemagick python3 dbus util-linux
                  openbox xfwm4 icewm mutter sway grim weston xwayland
                  libdecor-0-plugin-1-cairo libwayland-dev libxkbcommon-dev
                  pipewire wireplumber gstreamer1.0-tools gstreamer1.0-pipewire
                  gstreamer1.0-plugins-base python3-gi)

case "${1:-build}" in
  build) packages=("${build_packages[@]}") ;;
  windows) packages=("${windows_packages[@]}") ;;
  web) packages=("${web_packages[@]}") ;;
  desktop) packages=("${desktop_packages[@]}") ;;
  test)
    packages=("${build_packages[@]}" "${windows_packages[@]}" "${web_packages[@]}" "${saver_packages[@]}"
              "${test_packages[@]}" "${desktop_packages[@]}")
    # The page's tests take their browser driver from npm; some Node.js
    # builds bring npm along, Debian's is a package of its own.
    command -v npm >/dev/null 2>&1 || packages+=(npm)
    ;;
  *) echo "install-deps.sh: unknown set $1 (bash tools/install-deps.sh --help)" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "install-deps: missing Debian packages: ${missing[*]} (run as root or install sudo)" >&2
  exit 1
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if [[ " ${missing[*]}" == *":i386"* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo[@]}" dpkg --add-architecture i386
fi
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
"${sudo[@]}" apt-get install -o DPkg::Lock::Timeout=600 -y -qq --no-install-recommends "${missing[@]}"
