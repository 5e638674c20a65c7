"""Figures read from the pictures: the text of a small rectangle of the screen (a cell of a grid,
a value of a panel) read by Tesseract (Debian's tesseract-ocr), the rectangle scaled up four
times as dark ink on white, so checks compare the numbers the user reads, not pixels."""

import re
import shutil
import subprocess

DIGITS = "0123456789.-+%:/"
SCALE = 4
PAD = 6  # white pixels around the text, before scaling


class Unreadable(Exception):
    pass


def _pgm(picture, rect):
    """The rectangle as a grey picture: ink (whatever stands out from the rectangle's most
    frequent colour) dark on white, scaled up."""
    x, y, w, h = picture.clip(rect)
    bg = picture.dominant((x, y, w, h), step=1)
    width = (w + 2 * PAD) * SCALE
    blank = bytes([255]) * width
    lines = [blank] * (PAD * SCALE)
    for yy in range(y, y + h):
        row = picture.row((x, y, w, h), yy)
        out = bytearray(bytes([255]) * (PAD * SCALE))
        for i in range(w):
            d = max(abs(row[i * picture.bpp + at] - c) for at, c in zip(picture.rgb_at, bg))
            out += bytes([max(0, 255 - 2 * d)]) * SCALE
        out += bytes([255]) * (PAD * SCALE)
        lines += [bytes(out)] * SCALE
    lines += [blank] * (PAD * SCALE)
    return b"P5\n%d %d\n255\n" % (width, len(lines)) + b"".join(lines)


def _without_unit(picture, rect):
    """The rectangle cut before a unit (亿, 万) that ends its number: Tesseract reads such a
    glyph as digits. The unit is the square glyph at the right whose ink reaches above or below
    the band that the digits fill."""
    x, y, w, h = picture.clip(rect)
    ink = picture.ink((x, y, w, h), picture.dominant((x, y, w, h), step=1), threshold=60)
    tops, bottoms = {}, {}
    for yy, r in enumerate(ink):
        for i, v in enumerate(r.to_bytes(w, "big")):
            if v:
                tops.setdefault(i, yy)
                bottoms[i] = yy
    if not tops:
        return rect
    cols = sorted(tops)
    digits = [c for c in cols if c <= cols[0] + 0.6 * (cols[-1] - cols[0])]
    band_top, band_bottom = min(tops[c] for c in digits), max(bottoms[c] for c in digits)
    tail = [c for c in cols if c >= cols[-1] - 1.4 * (band_bottom - band_top + 1)]
    if not any(tops[c] < band_top - 1 or bottoms[c] > band_bottom + 1 for c in tail):
        return rect
    unit = max(bottoms[c] for c in tail) - min(tops[c] for c in tail) + 1  # as wide as high, and a pixel
    return (x, y, max(1, cols[-1] - unit), h)


def read(picture, rect, chars=DIGITS, psm="7"):
    """The text of one line in the rectangle, of the given characters only (a unit after the
    number left out)."""
    rect = _without_unit(picture, rect)
    if not shutil.which("tesseract"):
        raise Unreadable("tesseract is not installed (tools/setup installs tesseract-ocr)")
    r = subprocess.run(["tesseract", "stdin", "stdout", "--psm", psm, "-c", "tessedit_char_whitelist=" + chars],
                       input=_pgm(picture, rect), stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=90)
    return r.stdout.decode(errors="replace").strip()


def numbers(picture, rect, decimals=2):
    """The numbers the rectangle may read as: Tesseract read as one line of text and as a raw
    line (either layout analysis now and then takes a glyph's edge for a digit, rarely both)."""
    found = []
    for psm in ("7", "13"):
        n = number(read(picture, rect, psm=psm), decimals)
        if n is not None and n not in found:
            found.append(n)
    return found


def number(text, decimals=2):
    """The first number of a text read, with exactly the decimals given; None when there is
    none."""
    m = re.search(r"-?\d+\.\d{%d}" % decimals if decimals else r"-?\d+", text)
    return m.group(0) if m else None


def clock(text):
    """The first time of day (HH:MM) of a text read; None when there is none."""
    m = re.search(r"\d\d:\d\d", text)
    return m.group(0) if m else None
