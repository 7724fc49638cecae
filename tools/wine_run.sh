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
# The Wine server and the session's own processes (services, devices) are
# started here with no output attached. Started by the program instead they
# would inherit its output pipes and keep them open until the session ends,
# seconds after the program (CTest waits for those pipes to close). They stay
# 10 s after the last program, so that a run of many programs shares them.
wineserver -p10 </dev/null >/dev/null 2>&1 || true
wine cmd.exe /c exit </dev/null >/dev/null 2>&1 || true
exec wine "$@"
