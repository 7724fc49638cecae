#!/usr/bin/env python3
"""The Windows build's frames tool against the Linux build's: the raw
ScreenFrame and AccumFrame byte for byte at every 500 ms from 0 to 92,000
(drawn by one process on Linux, by three workers on Windows) and at two
times past 2^31, and PNGs that decode to the same pixels, the
ScreenFrame's fields widened; then files replaced whole with the system's
calls, and a sequence whose workers meet a name that takes no file.

  compare_frames.py --windows FRAMES.exe --linux FRAMES --logo lgo320.bmp
                    --run-windows WINE_RUN [ARGUMENTS...]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

SEQUENCE = (0, 92000, 500)
LATE_TIMES = (2147484647, 4294967295)
PNG_TIMES = (0, 23000, 60000, 4294967295)


def render(command, folder, logo, ms, outputs, jobs="1"):
    arguments = ["--logo", logo, "--ms", ms, "--jobs", jobs]
    for option, suffix in outputs:
        arguments += [option, os.path.join(folder, "{ms}" + suffix)]
    if ":" not in ms:
        arguments = [a.replace("{ms}", ms) for a in arguments]
    subprocess.run(command + arguments, check=True)


def render_all(command, folder, logo, jobs):
    os.makedirs(folder)
    raws = (("--rgb565", ".rgb565"), ("--accum", ".accum"))
    render(command, folder, logo, "%d:%d:%d" % SEQUENCE, raws, jobs)
    for ms in LATE_TIMES:
        render(command, folder, logo, str(ms), raws)
    for ms in PNG_TIMES:
        render(command, folder, logo, str(ms), (("--png", ".png"),))


def decoded_png(path):
    """The PNG's pixels as 8-bit RGB, decoded by ImageMagick."""
    return subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True,
                          check=True).stdout


def widen(v):
    """An RGB565 pixel as 8-bit red, green and blue: each field repeats its
    top bits, so 0x1F becomes 0xFF and 0 stays 0."""
    r, g, b = v >> 11, (v >> 5) & 0x3F, v & 0x1F
    return ((r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2))


def widened(rgb565):
    out = bytearray()
    for i in range(0, len(rgb565), 2):
        out += bytes(widen(rgb565[i] | rgb565[i + 1] << 8))
    return bytes(out)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--windows", required=True)
    parser.add_argument("--linux", required=True)
    parser.add_argument("--logo", required=True)
    parser.add_argument("--run-windows", nargs=argparse.REMAINDER, default=[])
    args = parser.parse_args()
    top = tempfile.mkdtemp(prefix="lightsource-frames-")
    try:
        render_all([os.path.abspath(args.linux)], os.path.join(top, "linux"), args.logo, "1")
        render_all(args.run_windows + [os.path.abspath(args.windows)], os.path.join(top, "windows"),
                   args.logo, "3")
        times = list(range(SEQUENCE[0], SEQUENCE[1] + 1, SEQUENCE[2])) + list(LATE_TIMES)
        differ = []
        for ms in times:
            for suffix in (".rgb565", ".accum"):
                name = "%d%s" % (ms, suffix)
                linux = open(os.path.join(top, "linux", name), "rb").read()
                windows = open(os.path.join(top, "windows", name), "rb").read()
                if linux != windows or len(linux) not in (153600, 307200):
                    differ.append(name)
        print("raw frames: %d times, %d files differ" % (len(times), len(differ)))
        if differ:
            print("FAILED: differ: %s" % " ".join(differ[:20]))
            return 1
        for ms in PNG_TIMES:
            linux = decoded_png(os.path.join(top, "linux", "%d.png" % ms))
            windows = decoded_png(os.path.join(top, "windows", "%d.png" % ms))
            raw = open(os.path.join(top, "linux", "%d.rgb565" % ms), "rb").read()
            if linux != windows:
                print("FAILED: the PNGs of %d ms decode to different pixels" % ms)
                return 1
            if linux != widened(raw):
                print("FAILED: the PNG of %d ms is not the ScreenFrame widened" % ms)
                return 1
        print("PNG: %d times, the same pixels on both builds, the ScreenFrame widened"
              % len(PNG_TIMES))
        # Outputs that are there already are replaced whole, through
        # temporaries that go; a folder is no file to replace.
        windows_folder = os.path.join(top, "windows")
        outputs = [("--rgb565", "0.rgb565"), ("--accum", "0.accum")]
        for name in ("0.rgb565", "0.accum"):
            with open(os.path.join(windows_folder, name), "wb") as old:
                old.write(b"old")
        os.mkdir(os.path.join(windows_folder, "folder.png"))
        command = args.run_windows + [os.path.abspath(args.windows), "--logo", args.logo, "--ms", "0"]
        for option, name in outputs:
            command += [option, os.path.join(windows_folder, name)]
        subprocess.run(command, check=True)
        refused = subprocess.run(command[:-4] + ["--png", os.path.join(windows_folder, "folder.png")],
                                 capture_output=True, text=True)
        for _, name in outputs:
            if (open(os.path.join(windows_folder, name), "rb").read()
                    != open(os.path.join(top, "linux", name), "rb").read()):
                print("FAILED: %s was not replaced by the frame" % name)
                return 1
        left = [n for n in os.listdir(windows_folder) if n.startswith(".")]
        if left:
            print("FAILED: temporaries left: %s" % " ".join(left))
            return 1
        if refused.returncode != 1 or not refused.stderr.endswith("folder.png: not a regular file\n"):
            print("FAILED: a folder as the output gave %d and %r" % (refused.returncode, refused.stderr))
            return 1
        print("replaced: two outputs whole, no temporary left; a folder refused")
        # Frame 37 of a sequence cannot be written while four workers draw
        # ahead: the frames before it are kept, nothing after.
        failing = os.path.join(top, "failing")
        os.makedirs(os.path.join(failing, "f37.raw"))
        refused = subprocess.run(args.run_windows + [os.path.abspath(args.windows), "--logo", args.logo,
                                                     "--ms", "0:99:1", "--rgb565",
                                                     os.path.join(failing, "f{ms}.raw"), "--jobs", "4"],
                                 capture_output=True, text=True)
        kept = sorted(n for n in os.listdir(failing) if n != "f37.raw")
        if (refused.returncode != 1 or not refused.stderr.endswith("f37.raw: not a regular file\n")
                or kept != sorted("f%d.raw" % ms for ms in range(37))):
            print("FAILED: with workers a failing frame gave %d, %r and kept %s"
                  % (refused.returncode, refused.stderr, " ".join(kept)))
            return 1
        if any(os.path.getsize(os.path.join(failing, n)) != 153600 for n in kept) or (
                open(os.path.join(failing, "f0.raw"), "rb").read()
                != open(os.path.join(top, "linux", "0.rgb565"), "rb").read()):
            print("FAILED: the frames kept by the failed run are not whole frames")
            return 1
        print("workers: a failing frame keeps the 37 before it, nothing after")
    finally:
        shutil.rmtree(top, ignore_errors=True)
    print("passed: the Windows frames are the Linux frames")
    return 0


if __name__ == "__main__":
    sys.exit(main())
