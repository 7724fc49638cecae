#!/usr/bin/env python3
"""The Windows programs need nothing beyond the system, and their headers
say which system:

- their import tables (objdump -p) name only KERNEL32, USER32, GDI32 and
  msvcrt, and the demo's and the screensaver's also the system's
  DirectDraw, DDRAW, and WINMM (the frame pacer's timer period);
- every imported function is in the table below with the Windows version
  that first has it, and the header's subsystem and system versions are
  exactly the newest version the imports need: a program never claims to
  run on a system that lacks one of its imports, nor asks for a newer one
  than it needs;
- the header carries no time stamp (0), and the demo's and the
  screensaver's stack reserve is 1 MiB.

  check_imports.py --objdump OBJDUMP PROGRAM.exe...
"""
import argparse
import os
import struct
import subprocess
import sys

SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "msvcrt.dll"}
# The demo's full-screen display and the frame pacer's timer period; no
# tool needs them.
DEMO_DLLS = SYSTEM_DLLS | {"ddraw.dll", "winmm.dll"}
DEMO_STACK_RESERVE = 1 << 20

# The first Windows version with each function the programs import (the
# tests' too). msvcrt.dll, the system's own C library, is taken whole.
FIRST_VERSION = {}
for version, dll, names in (
        ((6, 0), "kernel32.dll", "GetTickCount64 CreateWaitableTimerExW"),
        ((5, 2), "kernel32.dll", """
            RtlCaptureContext RtlLookupFunctionEntry RtlUnwindEx RtlVirtualUnwind
            __C_specific_handler"""),  # 64-bit programs: the first 64-bit Windows has them
        ((5, 1), "kernel32.dll", """
            AddVectoredExceptionHandler AttachConsole RemoveVectoredExceptionHandler"""),
        ((5, 0), "kernel32.dll", """
            CloseHandle CreateEventA CreateFileA CreateFileW CreateHardLinkW CreatePipe
            CreateProcessA CreateSemaphoreA CreateThread DebugBreak DeleteCriticalSection
            DeleteFileA DeleteFileW DuplicateHandle EnterCriticalSection FileTimeToSystemTime
            FindClose FindFirstFileA FindFirstVolumeW FindNextFileA FindNextVolumeW
            FindVolumeClose FormatMessageA FreeLibrary GetCommandLineA GetCurrentDirectoryA
            GetCurrentProcess GetCurrentProcessId GetCurrentThread GetCurrentThreadId
            GetDiskFreeSpaceExW GetEnvironmentVariableW GetExitCodeProcess GetFileAttributesA
            GetFileAttributesW GetFileInformationByHandle GetFileSizeEx GetFileType
            GetFullPathNameW GetHandleInformation GetLastError GetModuleFileNameA GetModuleHandleA
            GetModuleHandleW GetProcAddress GetProcessAffinityMask GetProcessTimes GetStartupInfoA
            GetStdHandle GetSystemTimeAdjustment GetSystemTimeAsFileTime GetTempFileNameA
            GetTempPathA GetTempPathW GetThreadContext GetThreadPriority GetThreadTimes
            GetTickCount GetVolumeInformationW InitializeCriticalSection IsDBCSLeadByteEx
            IsDebuggerPresent _lclose LeaveCriticalSection LoadLibraryA LoadLibraryW LocalFree
            _lopen _lread MoveFileExA MoveFileExW MultiByteToWideChar OpenProcess OpenThread
            OutputDebugStringA QueryPerformanceCounter QueryPerformanceFrequency RaiseException
            ReleaseSemaphore RemoveDirectoryW ReplaceFileA ResetEvent ResumeThread SetEndOfFile
            SetErrorMode SetEvent SetFilePointer SetLastError SetProcessAffinityMask SetStdHandle
            SetSystemTime SetThreadContext SetThreadPriority SetUnhandledExceptionFilter
            SetWaitableTimer Sleep SuspendThread TlsAlloc TlsGetValue TlsSetValue
            TryEnterCriticalSection VirtualProtect VirtualQuery WaitForMultipleObjects
            WaitForSingleObject WideCharToMultiByte WriteFile"""),
        ((5, 0), "kernel32.dll", "ReadFile SetHandleInformation TerminateProcess"),  # the frames tool's workers
        ((5, 0), "user32.dll", """
            AdjustWindowRectEx CreateWindowExA DefWindowProcA DialogBoxParamA DispatchMessageA
            EndDialog EnumDisplayMonitors GetClientRect GetDC GetMessageA GetMonitorInfoA
            GetSystemMetrics GetWindowLongA GetWindowRect IsIconic IsWindowVisible LoadCursorA
            LoadIconA MessageBoxA MonitorFromWindow PostMessageA PostQuitMessage RegisterClassA
            ReleaseDC SendDlgItemMessageA SetWindowLongA SetWindowPos ShowWindow TranslateMessage"""),
        # The wide calls through which names and texts in any script reach
        # the system.
        ((5, 0), "kernel32.dll", """
            FindFirstFileW FindNextFileW FormatMessageW GetCommandLineW GetCurrentDirectoryW
            GetModuleFileNameW ReplaceFileW WriteConsoleW"""),
        ((5, 0), "user32.dll", "MessageBoxW"),
        # The screensaver: its preview's parent, the pointer, its dialog.
        ((5, 0), "user32.dll", """
            DialogBoxParamW GetCursorPos GetMonitorInfoW IsWindow OffsetRect PostMessageW SetCursor
            SetDlgItemTextW SetForegroundWindow"""),
        ((5, 0), "gdi32.dll", "SetStretchBltMode"),
        # The display's DPI, from the system's own shcore.dll where it has one.
        ((5, 0), "kernel32.dll", "GetSystemDirectoryW"),
        ((5, 0), "gdi32.dll", "GetStockObject SetDIBitsToDevice StretchDIBits"),
        ((5, 0), "ddraw.dll", "DirectDrawCreate DirectDrawEnumerateA DirectDrawEnumerateExA"),
        ((5, 0), "winmm.dll", "timeBeginPeriod timeEndPeriod"),
):
    for name in names.split():
        FIRST_VERSION[(dll, name)] = version


def imports(objdump, program):
    """(dll, function) for every import, the DLL's name in lower case."""
    dump = subprocess.run([objdump, "-p", program], capture_output=True, text=True, check=True).stdout
    found = []
    dll = None
    for line in dump.splitlines():
        if line.strip().startswith("DLL Name:"):
            dll = line.split(":", 1)[1].strip().lower()
        elif not line.strip():
            dll = None  # a DLL's list ends with an empty line
        elif dll and line.startswith("\t") and len(line.split()) == 3:
            # "\t<address>\t<hint> <name>" under the DLL's name
            found.append((dll, line.split()[2]))
    return found


def header(program):
    """The PE header's time stamp, system and subsystem versions and stack
    reserve."""
    data = open(program, "rb").read(4096)
    pe, = struct.unpack_from("<I", data, 0x3C)
    if data[pe:pe + 4] != b"PE\0\0":
        raise ValueError("%s is no PE file" % program)
    stamp, = struct.unpack_from("<I", data, pe + 8)
    optional = pe + 24
    magic, = struct.unpack_from("<H", data, optional)
    system = struct.unpack_from("<HH", data, optional + 40)
    subsystem = struct.unpack_from("<HH", data, optional + 48)
    stack, = struct.unpack_from("<Q" if magic == 0x20B else "<I", data, optional + 72)
    return stamp, system, subsystem, stack


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--objdump", required=True)
    parser.add_argument("programs", nargs="+")
    args = parser.parse_args()
    failed = []
    for program in args.programs:
        demo = os.path.basename(program).lower() in ("lightsource.exe", "lightsource.scr")
        found = imports(args.objdump, program)
        dlls = sorted({dll for dll, _ in found})
        print("%s: %s" % (program, ", ".join(dlls)))
        if not found:
            failed.append("%s imports nothing; not a program of this build?" % program)
        foreign = [d for d in dlls if d not in (DEMO_DLLS if demo else SYSTEM_DLLS)]
        if foreign:
            failed.append("%s needs %s" % (program, ", ".join(foreign)))
        unknown = sorted("%s %s" % key for key in found if key[0] != "msvcrt.dll" and key not in FIRST_VERSION)
        if unknown:
            failed.append("%s imports %s, not in the table: add each with the Windows version that"
                          " first has it" % (program, ", ".join(unknown)))
        needed = max([FIRST_VERSION.get(key, (0, 0)) for key in found] + [(0, 0)])
        newest = sorted(("%d.%d" % FIRST_VERSION[key], "%s %s" % key)
                        for key in found if FIRST_VERSION.get(key) == needed)
        stamp, system, subsystem, stack = header(program)
        print("  needs Windows %d.%d (%s); the header says system %d.%d, subsystem %d.%d;"
              " time stamp %d; stack reserve %d"
              % (needed + (", ".join(n for _, n in newest),) + system + subsystem + (stamp, stack)))
        if system != needed or subsystem != needed:
            failed.append("%s: the header says %d.%d and %d.%d, the imports need %d.%d"
                          % ((program,) + system + subsystem + needed))
        if stamp != 0:
            failed.append("%s: the header has a time stamp (%d)" % (program, stamp))
        if demo and stack != DEMO_STACK_RESERVE:
            failed.append("%s: stack reserve %d, not %d" % (program, stack, DEMO_STACK_RESERVE))
    for failure in failed:
        print("FAILED: %s" % failure)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
