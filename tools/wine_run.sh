#!/usr/bin/env bash
# Runs a Windows program under Wine (the usage below says how). CMake's
# toolchain files name it as the emulator of CTest and test discovery.
set -euo pipefail

usage="usage: tools/wine_run.sh PREFIX PROGRAM.exe [ARGUMENT...]
Runs a Windows program of a cross build under Wine, in the Wine prefix
PREFIX (created on first use, once even when many runs start together,
with unmanaged windows). Wine's own diagnostics are silenced; the
program's output and exit code pass through unchanged."
if [[ ${1-} == --help || ${1-} == -h ]]; then
  echo "$usage"
  exit 0
fi
if (($# < 2)); then
  echo "wine_run.sh: a prefix and a program are needed (tools/wine_run.sh --help)" >&2
  exit 2
fi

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
