#!/usr/bin/env python3
"""The Windows programs need no DLL beyond the system's own: their import
tables (objdump -p) name only KERNEL32, USER32, GDI32 and msvcrt, and the
demo's also the system's DirectDraw, DDRAW.

  check_imports.py --objdump OBJDUMP PROGRAM.exe...
"""
import argparse
import os
import subprocess
import sys

SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "msvcrt.dll"}
# The demo's full-screen display; no tool needs it.
DEMO_DLLS = SYSTEM_DLLS | {"ddraw.dll"}


def imported_dlls(objdump, program):
    dump = subprocess.run([objdump, "-p", program], capture_output=True, text=True, check=True).stdout
    return sorted({line.split(":", 1)[1].strip() for line in dump.splitlines()
                   if line.strip().startswith("DLL Name:")})


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--objdump", required=True)
    parser.add_argument("programs", nargs="+")
    args = parser.parse_args()
    failed = False
    for program in args.programs:
        dlls = imported_dlls(args.objdump, program)
        allowed = DEMO_DLLS if os.path.basename(program).lower() == "lightsource.exe" else SYSTEM_DLLS
        foreign = [d for d in dlls if d.lower() not in allowed]
        print("%s: %s" % (program, ", ".join(dlls)))
        if not dlls:
            print("FAILED: %s imports nothing; not a program of this build?" % program)
            failed = True
        if foreign:
            print("FAILED: %s needs %s" % (program, ", ".join(foreign)))
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
