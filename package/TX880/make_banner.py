#!/usr/bin/env python3
"""The TX880 package's page picture: a 48 x 48 tile with a waveform, drawn here and written as an
8-bit Windows bitmap (resources/banner.bmp), then put into the Picture.Data of every page's
BannerImage, so the pages and the file never differ.

    python3 package/TX880/make_banner.py
"""
import math
import pathlib
import re
import struct

SIZE = 48
WHITE = (255, 255, 255)
TOP = (52, 110, 196)     # the tile's blue at its top
BOTTOM = (21, 66, 139)   # and at its bottom: Corvane blue, the side panels' colour
RESOURCES = pathlib.Path(__file__).resolve().parent / "resources"


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def tile_cover(x, y):
    """How much of the pixel (x, y) the rounded tile covers, 0 to 1 (4 x 4 samples)."""
    inside = 0
    for sy in range(4):
        for sx in range(4):
            px, py = x + (sx + 0.5) / 4, y + (sy + 0.5) / 4
            r, lo, hi = 9.0, 2.0, SIZE - 2.0
            cx = min(max(px, lo + r), hi - r)
            cy = min(max(py, lo + r), hi - r)
            if lo <= px <= hi and lo <= py <= hi and (px - cx) ** 2 + (py - cy) ** 2 <= r * r:
                inside += 1
    return inside / 16


def wave_cover(x, y):
    """How much of the pixel the white waveform covers: a fading sine across the tile."""
    best = 9.0
    for sx in range(4):
        px = x + (sx + 0.5) / 4
        if not 8 <= px <= SIZE - 8:
            continue
        t = (px - 8) / (SIZE - 16)
        wy = 28 - 10 * math.sin(t * 2 * math.pi * 1.5) * (1 - 0.55 * t)
        best = min(best, abs(y + 0.5 - wy))
    return max(0.0, min(1.0, 2.0 - best))


def knob_cover(x, y):
    """Three small knobs along the top of the tile."""
    cover = 0.0
    for cx in (15.5, 24.5, 33.5):
        d = math.hypot(x + 0.5 - cx, y + 0.5 - 11.5)
        cover = max(cover, max(0.0, min(1.0, 3.2 - d)))
    return cover


def pixels():
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            blue = mix(TOP, BOTTOM, y / (SIZE - 1))
            colour = mix(blue, WHITE, max(wave_cover(x, y), knob_cover(x, y)))
            row.append(mix(WHITE, colour, tile_cover(x, y)))
        rows.append(row)
    return rows


def bitmap_file(rows):
    """An uncompressed 8-bit bitmap with the colours the picture uses (at most 256)."""
    # Colours rounded to steps of 4 keep the palette small; white stays white (the bottom-left
    # pixel, which a transparent image lets through).
    rows = [[tuple(min(255, (c + 2) // 4 * 4) if c < 254 else 255 for c in p) for p in row] for row in rows]
    palette = sorted({p for row in rows for p in row})
    if len(palette) > 256:
        raise SystemExit(f"{len(palette)} colours do not fit an 8-bit bitmap")
    index = {p: i for i, p in enumerate(palette)}
    stride = (SIZE + 3) // 4 * 4
    data = b"".join(bytes(index[p] for p in row) + bytes(stride - SIZE) for row in reversed(rows))
    colours = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    offset = 14 + 40 + len(colours)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 8, 0, len(data), 2835, 2835, len(palette), 0)
    return struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset) + info + colours + data


def picture_data(bmp):
    """Picture.Data as a form file holds a bitmap: the class name, the file's size, the file."""
    raw = bytes([7]) + b"TBitmap" + struct.pack("<I", len(bmp)) + bmp
    return raw.hex().upper()


def put_into_pages(hexdata):
    pattern = re.compile(r"(object BannerImage: TImage\n(?:(?!\n *end\n).)*?\n( *)Picture\.Data = \{)\n[0-9A-F\s]*\}",
                         re.S)
    for page in sorted(RESOURCES.glob("*.dfm")):
        raw = page.read_bytes().decode("ascii")
        text = raw.replace("\r\n", "\n")
        match = pattern.search(text)
        if not match:
            continue
        indent = match.group(2) + "  "
        lines = "\n".join(indent + hexdata[i:i + 64] for i in range(0, len(hexdata), 64))
        text = text[:match.start()] + match.group(1) + "\n" + lines + "}" + text[match.end():]
        if "\r\n" in raw:
            text = text.replace("\n", "\r\n")
        page.write_bytes(text.encode("ascii"))


def main():
    bmp = bitmap_file(pixels())
    (RESOURCES / "banner.bmp").write_bytes(bmp)
    put_into_pages(picture_data(bmp))


if __name__ == "__main__":
    main()
