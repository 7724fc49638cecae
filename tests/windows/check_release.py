#!/usr/bin/env python3
"""The release zip as CPack makes it: lightsource-<version>-<system>.zip
holds one folder of that name with the two programs, the screensaver, the
logo and README.txt, nothing else. The programs are this build's, stripped of their
symbols and debug information and otherwise the same, with no time stamp;
the unpacked demo runs and says its version.

  check_release.py --build BUILD --name lightsource-1.0-win32 --strip STRIP
                   --objdump OBJDUMP --logo lgo320.bmp --run-windows EMULATOR...
"""
import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile

PROGRAMS = ("lightsource.exe", "lightsource-frames.exe", "lightsource.scr")


def stamp_and_symbols(data):
    """The COFF header's time stamp and count of symbols."""
    pe, = struct.unpack_from("<I", data, 0x3C)
    stamp, _, symbols = struct.unpack_from("<III", data, pe + 8)
    return stamp, symbols


def debug_sections(objdump, path):
    dump = subprocess.run([objdump, "-h", path], capture_output=True, text=True, check=True).stdout
    return [line.split()[1] for line in dump.splitlines()
            if len(line.split()) > 1 and line.split()[0].isdigit() and line.split()[1].startswith(".debug")]


def main():
    parser = argparse.ArgumentParser()
    for name in ("build", "name", "strip", "objdump", "logo"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("--run-windows", nargs="+", required=True)
    args = parser.parse_args()
    release = os.path.join(args.build, "release")
    shutil.rmtree(release, ignore_errors=True)
    subprocess.run(["cpack", "-G", "ZIP", "--config", os.path.join(args.build, "CPackConfig.cmake")],
                   cwd=args.build, check=True, stdout=subprocess.DEVNULL)
    archive = os.path.join(release, args.name + ".zip")
    failed = []
    folder = tempfile.mkdtemp(prefix="lightsource-release-")
    try:
        with zipfile.ZipFile(archive) as zipped:
            names = sorted(n for n in zipped.namelist() if not n.endswith("/"))
            want = sorted("%s/%s" % (args.name, n) for n in PROGRAMS + ("lgo320.bmp", "README.txt"))
            if names != want:
                failed.append("the zip holds %s, expected %s" % (names, want))
            zipped.extractall(folder)
        unpacked = os.path.join(folder, args.name)
        for program in PROGRAMS:
            shipped = open(os.path.join(unpacked, program), "rb").read()
            stripped = os.path.join(folder, "stripped-" + program)
            shutil.copy(os.path.join(args.build, program), stripped)
            subprocess.run([args.strip, stripped], check=True,
                           env=dict(os.environ, SOURCE_DATE_EPOCH="0"))
            built = os.path.getsize(os.path.join(args.build, program))
            if shipped != open(stripped, "rb").read():
                failed.append("%s in the zip is not the build's, stripped" % program)
            stamp, symbols = stamp_and_symbols(shipped)
            if symbols != 0 or debug_sections(args.objdump, os.path.join(unpacked, program)):
                failed.append("%s in the zip has symbols or debug information" % program)
            if stamp != 0:
                failed.append("%s in the zip has a time stamp (%d)" % (program, stamp))
            print("%s: %d bytes in the zip, %d in the build" % (program, len(shipped), built))
        if open(os.path.join(unpacked, "lgo320.bmp"), "rb").read() != open(args.logo, "rb").read():
            failed.append("lgo320.bmp in the zip is not the logo")
        readme = open(os.path.join(unpacked, "README.txt"), "rb").read()
        if b"\n" in readme.replace(b"\r\n", b"") or args.name.split("-")[1].encode() not in readme:
            failed.append("README.txt has a line end that is not CRLF, or not the version")
        version = subprocess.run(args.run_windows + [os.path.join(unpacked, "lightsource.exe"), "--version"],
                                 cwd=unpacked, stdin=subprocess.DEVNULL, capture_output=True, text=True)
        print("the unpacked demo: %r, exit code %d" % (version.stdout.strip(), version.returncode))
        if version.returncode != 0 or not version.stdout.startswith("lightsource ("):
            failed.append("the unpacked lightsource.exe --version: code %d, %r"
                          % (version.returncode, version.stdout))
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    for failure in failed:
        print("FAILED: %s" % failure)
    if not failed:
        print("%s: the programs and the screensaver stripped, the logo and README.txt"
              % os.path.relpath(archive, args.build))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
