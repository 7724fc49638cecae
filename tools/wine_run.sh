#!/usr/bin/env bash
# Runs a Windows program of a cross build under Wine, in a Wine prefix of
# its own (created on first use, once even when many runs start together):
#   tools/wine_run.sh PREFIX PROGRAM.exe [ARGUMENTS...]
# CMake's toolchain files name it as the emulator of CTest and test discovery.
# Wine's own diagnostics are silenced; the program's output and exit code
# pass through unchanged.
set -euo pipefail

prefix=$1; shift
export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
# No downloads of Wine's .NET and browser engine into the prefix.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

ready=$prefix/lightsource-ready
if [[ ! -f "$ready" ]]; then
  mkdir -p "$(dirname "$prefix")"
  (
    flock 9
    if [[ ! -f "$ready" ]]; then
      wineboot -i >/dev/null 2>&1
      # Without a window manager, Wine's managed windows make DestroyWindow
      # wait for a reply that never comes; unmanaged ones close at once.
      wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
      touch "$ready"
    fi
  ) 9>"$prefix.lock"
fi
exec wine "$@"
