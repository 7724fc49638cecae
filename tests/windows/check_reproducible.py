#!/usr/bin/env python3
"""Two clean builds of the same sources give the same programs, byte for
byte: builds the named programs once more in a fresh folder (only them, no
tests) and compares each with this build's.

  check_reproducible.py --source SOURCE --build BUILD --again FOLDER
                        --toolchain FILE --build-type TYPE PROGRAM...

LIGHTSOURCE_JOBS sets the build's jobs (default 2).
"""
import argparse
import hashlib
import os
import shutil
import subprocess
import sys


def main():
    parser = argparse.ArgumentParser()
    for name in ("source", "build", "again", "toolchain", "build-type"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("programs", nargs="+")
    args = parser.parse_args()
    jobs = os.environ.get("LIGHTSOURCE_JOBS", "2")
    shutil.rmtree(args.again, ignore_errors=True)
    subprocess.run(["cmake", "-S", args.source, "-B", args.again, "--toolchain", args.toolchain,
                    "-DCMAKE_BUILD_TYPE=" + args.build_type, "-DLIGHTSOURCE_TESTS=OFF",
                    "-DLIGHTSOURCE_BENCH=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", args.again, "-j", jobs, "--target"] + args.programs,
                   check=True, stdout=subprocess.DEVNULL)
    failed = []
    for program in args.programs:
        first = open(os.path.join(args.build, program + ".exe"), "rb").read()
        second = open(os.path.join(args.again, program + ".exe"), "rb").read()
        if first != second:
            differ = next(i for i, (a, b) in enumerate(zip(first + b"\0", second + b"\0")) if a != b)
            failed.append("%s.exe: %d and %d bytes, first different at offset %d"
                          % (program, len(first), len(second), differ))
        print("%s.exe: %d bytes, sha256 %s%s" % (program, len(first), hashlib.sha256(first).hexdigest(),
                                                 "" if first == second else ", NOT the same again"))
    shutil.rmtree(args.again, ignore_errors=True)
    for failure in failed:
        print("FAILED: %s" % failure)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
