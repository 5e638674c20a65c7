"""Pictures of the X screen: xwd's dump read into RGB, PNG written with zlib, and the few
measurements the end-to-end cases make on them (standard library only).

Masks are rows of one byte per pixel (0 or 1) held as Python integers, so that a whole row is
tested, combined and counted at once: a screen of 1920 x 1080 is measured in milliseconds."""

import struct
import zlib
from collections import Counter


class Picture:
    """A screen's pixels as the X server gives them: `bpp` bytes a pixel, red, green and blue
    at the offsets `rgb_at`."""

    def __init__(self, width, height, data, bpp=3, rgb_at=(0, 1, 2)):
        self.width = width
        self.height = height
        self.data = data
        self.bpp = bpp
        self.rgb_at = rgb_at

    # ---- reading and writing -------------------------------------------------------------

    @staticmethod
    def from_xwd(data):
        """An xwd dump (ZPixmap, 24 or 32 bits per pixel, either byte order)."""
        fields = struct.unpack(">25I", data[:100])
        header_size, _version, pixmap_format, _depth, width, height = fields[:6]
        byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
        red_mask, green_mask, blue_mask = fields[14], fields[15], fields[16]
        ncolors = fields[19]
        if pixmap_format != 2 or bits_per_pixel not in (24, 32):
            raise ValueError("xwd: unsupported picture (format %d, %d bits)" % (pixmap_format, bits_per_pixel))
        offset = header_size + 12 * ncolors
        bpp = bits_per_pixel // 8
        pixels = data[offset:offset + bytes_per_line * height]
        if bytes_per_line != width * bpp:
            pixels = b"".join(pixels[y * bytes_per_line:y * bytes_per_line + width * bpp] for y in range(height))

        def byte_index(mask):
            index = ((mask & -mask).bit_length() - 1) // 8  # in the pixel's value, low byte first
            return index if byte_order == 0 else bpp - 1 - index

        return Picture(width, height, pixels, bpp, tuple(byte_index(m) for m in (red_mask, green_mask, blue_mask)))

    def png(self):
        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body
                    + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
        rgb = bytearray(self.width * self.height * 3)
        for channel, at in enumerate(self.rgb_at):
            rgb[channel::3] = self.data[at::self.bpp]
        stride = self.width * 3
        raw = b"".join(b"\x00" + rgb[y * stride:(y + 1) * stride] for y in range(self.height))
        return (b"\x89PNG\r\n\x1a\n"
                + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 3))
                + chunk(b"IEND", b""))

    # ---- pixels --------------------------------------------------------------------------

    def clip(self, rect):
        x, y, w, h = rect
        x0, y0 = max(0, x), max(0, y)
        x1, y1 = min(self.width, x + w), min(self.height, y + h)
        return x0, y0, max(0, x1 - x0), max(0, y1 - y0)

    def pixel(self, x, y):
        i = (y * self.width + x) * self.bpp
        return tuple(self.data[i + at] for at in self.rgb_at)

    def row(self, rect, y):
        x, _y, w, _h = rect
        i = (y * self.width + x) * self.bpp
        return self.data[i:i + self.bpp * w]

    def crop(self, rect):
        x, y, w, h = self.clip(rect)
        return Picture(w, h, b"".join(self.row((x, y, w, h), yy) for yy in range(y, y + h)), self.bpp, self.rgb_at)

    def dominant(self, rect, step=2):
        """The most frequent colour of a rectangle (every step-th pixel of every step-th row)."""
        x, y, w, h = self.clip(rect)
        counts = Counter()
        n = self.bpp
        for yy in range(y, y + h, step):
            line = self.row((x, y, w, h), yy)
            counts.update(line[i:i + n] for i in range(0, len(line), n * step))
        if not counts:
            return (0, 0, 0)
        top = counts.most_common(1)[0][0]
        return tuple(top[at] for at in self.rgb_at)

    def differs(self, other, rect, tolerance=24):
        """How many pixels of a rectangle differ between two pictures of the same screen."""
        x, y, w, h = self.clip(rect)
        near = inside(-tolerance, tolerance)
        ones = _ones(w)
        total = 0
        for yy in range(y, y + h):
            a, b = self.row((x, y, w, h), yy), other.row((x, y, w, h), yy)
            if a == b:
                continue
            same = -1
            for at in self.rgb_at:
                diff = bytes((p - q) & 0xFF for p, q in zip(a[at::self.bpp], b[at::self.bpp]))
                same &= int.from_bytes(diff.translate(near), "big")
            total += (same ^ ones).bit_count()
        return total

    # ---- masks ---------------------------------------------------------------------------

    def mask(self, rect, ranges):
        """Per row, the pixels whose red, green and blue lie in the given (lo, hi) ranges."""
        x, y, w, h = self.clip(rect)
        tables = [_range_table(lo, hi) for lo, hi in ranges]
        out = []
        for yy in range(y, y + h):
            line = self.row((x, y, w, h), yy)
            m = -1
            for at, table in zip(self.rgb_at, tables):
                m &= int.from_bytes(line[at::self.bpp].translate(table), "big")
            out.append(m)
        return out

    def ink(self, rect, background=None, threshold=60):
        """Per row, the pixels that stand out from the background (by default the rectangle's
        most frequent colour) by more than the threshold in any channel."""
        bg = background or self.dominant(rect)
        x, y, w, h = self.clip(rect)
        near = self.mask((x, y, w, h), [(c - threshold, c + threshold) for c in bg])
        ones = _ones(w)
        return [m ^ ones for m in near]


def inside(lo, hi):
    """A translation table for a channel difference (mod 256) lying in [lo, hi]."""
    return bytes(1 if (lo <= v <= hi or lo <= v - 256 <= hi) else 0 for v in range(256))


def _range_table(lo, hi):
    return bytes(1 if lo <= v <= hi else 0 for v in range(256))


def _ones(width):
    return int.from_bytes(b"\x01" * width, "big")


def count(rows):
    return sum(r.bit_count() for r in rows)


def columns(rows):
    """The columns (as one row mask) that hold any pixel of the mask."""
    out = 0
    for r in rows:
        out |= r
    return out


def vertical_runs(rows, length):
    """The columns (as one row mask) holding a vertical run of at least `length` pixels."""
    runs = list(rows)
    span = 1
    while span < length:
        step = min(span, length - span)
        runs = [runs[i] & runs[i + step] for i in range(len(runs) - step)]
        span += step
    return columns(runs)


def clusters(row_mask, width, gap=1):
    """Runs of set columns in a row mask, as (first, last) column pairs from the left; runs
    closer than `gap` empty columns are joined."""
    bits = row_mask.to_bytes(width, "big")
    out = []
    for x, v in enumerate(bits):
        if not v:
            continue
        if out and x - out[-1][1] <= gap + 1:
            out[-1][1] = x
        else:
            out.append([x, x])
    return [tuple(c) for c in out]


def text_rows(ink_rows, width, min_height=6, max_height=28):
    """Bands of text: runs of lines holding ink between lines that hold (almost) none."""
    blank = max(2, width // 200)
    bands, start = [], None
    for y, r in enumerate(ink_rows + [0]):
        if r.bit_count() > blank:
            if start is None:
                start = y
        elif start is not None:
            if min_height <= y - start <= max_height:
                bands.append((start, y))
            start = None
    return bands


def span(width, first, last):
    """A row mask of the columns first..last."""
    return sum(1 << (8 * (width - 1 - x)) for x in range(first, last + 1))


def glyphs(ink_rows, width):
    """The glyphs of a line of text, left to right: the runs of columns that hold ink (parted
    by a blank column), each as the rows of its columns from the text's top to its bottom."""
    used = [i for i, r in enumerate(ink_rows) if r]
    if not used:
        return []
    rows = ink_rows[used[0]:used[-1] + 1]
    out = []
    for first, last in clusters(columns(rows), width, gap=0):
        shift = 8 * (width - 1 - last)
        keep = span(width, first, last)
        out.append(tuple((r & keep) >> shift for r in rows))
    return out


def same_glyphs(a, b, tolerance=0.2):
    """Two lines of text read alike: as many glyphs, each of the same width and height and
    differing in few of its pixels (the edges of glyphs drawn in other colours may differ)."""
    if len(a) != len(b):
        return False
    for ga, gb in zip(a, b):
        if len(ga) != len(gb) or max(ga).bit_length() != max(gb).bit_length():
            return False
        ink = max(1, sum(r.bit_count() for r in ga))
        if sum((x ^ y).bit_count() for x, y in zip(ga, gb)) > tolerance * ink:
            return False
    return True
