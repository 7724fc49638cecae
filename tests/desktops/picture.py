"""The demo's picture in a screenshot of a whole output, compared exactly
with the frames tool's render.

A screenshot is (width, height, bytes of r, g, b). The frame is placed in
the screenshot at a rectangle (x, y, width, height), any size: every frame
pixel is read at the middle of the screen pixels it covers, so that a
nearest-neighbour enlargement of any factor gives back the frame itself.
The frame's colours are RGB565 widened by repeating each field's top bits,
so a read pixel gives back its RGB565 word exactly or is no frame pixel.
"""
import struct
import subprocess

FRAME = (320, 240)
FRAME_BYTES = FRAME[0] * FRAME[1] * 2
STAMP_ROWS = range(96, 141)  # the logo's rows in the frame


class Mismatch(Exception):
    """The screenshot does not show what was expected (yet)."""


def widen(v):
    r, g, b = v >> 11, (v >> 5) & 0x3F, v & 0x1F
    return bytes(((r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)))


def rgb565(pixel):
    r, g, b = pixel
    return (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)


_WIDENED = {}


def frame_word(pixel):
    """The RGB565 word a shown pixel is, or None when no word widens to it."""
    word = _WIDENED.get(pixel)
    if word is None:
        v = rgb565(pixel)
        word = v if widen(v) == pixel else -1
        _WIDENED[pixel] = word
    return None if word < 0 else word


def pixel_at(shot, x, y):
    width, _, raw = shot
    i = (y * width + x) * 3
    return raw[i:i + 3]


def read_frame(shot, rect, visible=None):
    """The frame shown at rect as RGB565 rows (bytes, little-endian) of the
    visible part: (columns, rows) of the frame from its top-left corner,
    the whole frame by default. Mismatch if a pixel is no frame colour."""
    x0, y0, width, height = rect
    columns, rows = visible or FRAME
    if x0 < 0 or y0 < 0 or x0 + width > shot[0] or y0 + height > shot[1]:
        raise Mismatch("the picture at %s is not inside the %dx%d output" % ((rect,) + shot[:2]))
    xs = [x0 + (2 * fx + 1) * width // (2 * FRAME[0]) for fx in range(columns)]
    out = []
    for fy in range(rows):
        y = y0 + (2 * fy + 1) * height // (2 * FRAME[1])
        row = bytearray()
        for x in xs:
            word = frame_word(pixel_at(shot, x, y))
            if word is None:
                raise Mismatch("pixel (%d, %d) %s is no frame colour" % (x, y, tuple(pixel_at(shot, x, y))))
            row += struct.pack("<H", word)
        out.append(bytes(row))
    return out


def check_blocks(shot, rect):
    """At a whole enlargement every frame pixel is one solid block."""
    x0, y0, width, height = rect
    sx, sy = width // FRAME[0], height // FRAME[1]
    if sx * FRAME[0] != width or sy * FRAME[1] != height:
        return
    full_width, _, raw = shot
    for fy in range(FRAME[1]):
        top = ((y0 + fy * sy) * full_width + x0) * 3
        row = raw[top:top + width * 3]
        for dy in range(1, sy):
            start = ((y0 + fy * sy + dy) * full_width + x0) * 3
            if raw[start:start + width * 3] != row:
                raise Mismatch("frame row %d is not %d equal rows on screen" % (fy, sy))
        for fx in range(FRAME[0]):
            block = row[fx * sx * 3:(fx + 1) * sx * 3]
            if block != block[:3] * sx:
                raise Mismatch("frame pixel (%d, %d) is not one %dx%d block" % (fx, fy, sx, sy))


def check_black_around(shot, rect):
    """Every pixel of the output outside rect is black."""
    width, height, raw = shot
    x0, y0, w, h = rect
    black_row = bytes(width * 3)
    for y in range(height):
        line = raw[y * width * 3:(y + 1) * width * 3]
        if y < y0 or y >= y0 + h:
            if line != black_row:
                raise Mismatch("output row %d, outside the picture, is not black" % y)
        elif line[:x0 * 3] != black_row[:x0 * 3] or line[(x0 + w) * 3:] != black_row[(x0 + w) * 3:]:
            raise Mismatch("output row %d is not black beside the picture" % y)


class Frames:
    """The frames tool, asked which elapsed time's frame some rows show."""

    def __init__(self, tool, logo):
        self.tool, self.logo = tool, logo

    def find(self, rows, first_ms, last_ms):
        """The first time in [first_ms, last_ms] whose frame begins with rows
        (each row the first columns of a frame row), or None."""
        first_ms = max(0, first_ms)
        render = subprocess.Popen([self.tool, "--logo", self.logo, "--ms", "%d:%d:1" % (first_ms, last_ms),
                                   "--rgb565", "-"], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            for ms in range(first_ms, last_ms + 1):
                frame = render.stdout.read(FRAME_BYTES)
                if len(frame) != FRAME_BYTES:
                    raise Mismatch("the frames tool stopped at %d ms: %s" % (ms, render.stderr.read().decode()))
                if all(frame[y * 640:y * 640 + len(row)] == row for y, row in enumerate(rows)):
                    return ms
            return None
        finally:
            render.kill()
            render.wait()
            render.stdout.close()
            render.stderr.close()


def logo_rows(path):
    """The logo's rows from the top, 320 bytes each."""
    data = open(path, "rb").read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    stride = (width + 3) & ~3
    rows = abs(height)

    def row(y):
        stored = y if height < 0 else rows - 1 - y
        return data[offset + stored * stride:offset + stored * stride + width]
    return [row(y) for y in range(rows)]


def shown_grey(v):
    """A stamped grey v as the screen shows it (red and blue keep 5 bits of
    it, green 6; blue drops its lowest bit first)."""
    return widen((v >> 3) << 11 | (v >> 2) << 5 | ((v & 0xF0) >> 3))


def find_picture(shot, logo, scale=1):
    """Where a frame shown at a whole scale begins in the screenshot, from
    runs of solid logo pixels that show exactly their grey (rays through
    the holes light only some). The frame's top-left corner, or None."""
    votes = {}
    width, height, raw = shot
    for fy in range(100, 138, 6):
        line = logo[fy]
        x = 0
        while x < FRAME[0] - 12:
            if all(line[x + i] for i in range(12)):
                run = b"".join(shown_grey(line[x + i]) * scale for i in range(12))
                start = 0
                while True:
                    at = raw.find(run, start)
                    if at < 0:
                        break
                    start = at + 1
                    row_bytes = width * 3
                    if at % 3 or (at >= row_bytes and raw[at - row_bytes:at - row_bytes + len(run)] == run):
                        continue  # not a pixel's start, or not the top row of a block
                    sy, sx = divmod(at // 3, width)
                    corner = (sx - x * scale, sy - fy * scale)
                    votes[corner] = votes.get(corner, 0) + 1
                x += 12
            else:
                x += 1
    if not votes:
        return None
    corner, count = max(votes.items(), key=lambda item: item[1])
    return corner if count >= 3 else None
