"""Screenshots held to the effect's frames: a frame shown enlarged by a whole
number is read back from a screenshot as the RGB565 frame it must be, and
the frames tool finds the time whose frame it is.

A screenshot is (width, height, bytes of 8-bit r, g, b), top row first, as
e2e_demo.screenshot gives it.
"""
import struct
import subprocess

FRAME = (320, 240)
FRAME_BYTES = FRAME[0] * FRAME[1] * 2


def widen(v):
    """An RGB565 pixel as 8-bit red, green and blue: each field repeats its
    top bits, as the frames tool's PNG and the screen both widen it."""
    r, g, b = v >> 11, (v >> 5) & 0x3F, v & 0x1F
    return ((r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2))


def frame_rows(shot, x0, y0, scale):
    """The frame shown at (x0, y0) enlarged scale times, as 240 rows of
    little-endian RGB565; None unless every frame pixel is an even block of
    one colour that an RGB565 pixel widens to."""
    width, height, raw = shot
    if x0 < 0 or y0 < 0 or x0 + FRAME[0] * scale > width or y0 + FRAME[1] * scale > height:
        return None
    colours = {}
    rows = []
    span = FRAME[0] * scale * 3
    for fy in range(FRAME[1]):
        top = ((y0 + fy * scale) * width + x0) * 3
        line = raw[top:top + span]
        for k in range(1, scale):
            other = ((y0 + fy * scale + k) * width + x0) * 3
            if raw[other:other + span] != line:
                return None
        pixels = [line[i:i + 3] for i in range(0, span, 3 * scale)]
        if scale > 1 and b"".join(p * scale for p in pixels) != line:
            return None
        row = bytearray()
        for pixel in pixels:
            packed = colours.get(pixel)
            if packed is None:
                r, g, b = pixel
                v = (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)
                if widen(v) != (r, g, b):
                    return None
                packed = colours[pixel] = struct.pack("<H", v)
            row += packed
        rows.append(bytes(row))
    return rows


def black_outside(shot, x0, y0, w, h):
    """Whether every pixel outside the rectangle is black."""
    width, height, raw = shot
    for y in range(height):
        line = raw[y * width * 3:(y + 1) * width * 3]
        if y0 <= y < y0 + h:
            line = line[:x0 * 3] + line[(x0 + w) * 3:]
        if line.count(0) != len(line):
            return False
    return True


def find_frame(frames_tool, logo, rows, first_ms, last_ms):
    """The time in [first_ms, last_ms] (both clock readings alike) whose
    frame the rows are, or None: the frames tool streams the candidates."""
    first_ms = max(0, first_ms)
    if last_ms < first_ms:
        return None
    wanted = b"".join(rows)
    tool = subprocess.Popen([frames_tool, "--logo", logo, "--ms", "%d:%d:1" % (first_ms, last_ms),
                             "--rgb565", "-"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    try:
        for ms in range(first_ms, last_ms + 1):
            frame = tool.stdout.read(FRAME_BYTES)
            if len(frame) != FRAME_BYTES:
                return None
            if frame == wanted:
                return ms
        return None
    finally:
        tool.stdout.close()
        tool.kill()
        tool.wait()


def write_blank_logo(path):
    """A logo of 320 x 142 bytes of 0, all holes: the frames of an effect
    that has no logo."""
    width, height = 320, 142
    palette = b"".join(struct.pack("<BBBB", i, i, i, 0) for i in range(256))
    offset = 14 + 40 + len(palette)
    pixels = bytes(width * height)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(pixels), 0, 0, 256, 0)
    with open(path, "wb") as out:
        out.write(header + info + palette + pixels)
