#!/usr/bin/env python3
"""Reads a PNG file on its own (zlib and the file format, nothing of ours) and prints its size and
the colours at the given places: `png_pixels.py FILE X,Y ...` -> `WxH rrggbb ...`. Exits 1 on a
file it cannot read: a bad signature, a chunk whose CRC is wrong, data that does not inflate, a
kind other than 8-bit RGB."""
import struct
import sys
import zlib


def read(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit('not a PNG file')
    at, header, idat, ended = 8, None, b'', False
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        (crc,) = struct.unpack('>I', data[at + 8 + length:at + 12 + length])
        if zlib.crc32(kind + body) != crc:
            sys.exit('bad CRC in ' + kind.decode('ascii', 'replace'))
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat += body
        elif kind == b'IEND':
            ended = True
        at += 12 + length
    if not header or not ended:
        sys.exit('no header or no end')
    width, height, depth, colour, _, _, interlace = header
    if (depth, colour, interlace) != (8, 2, 0):
        sys.exit('not 8-bit RGB')
    rows = zlib.decompress(idat)
    stride = 1 + 3 * width
    if len(rows) != stride * height or any(rows[y * stride] != 0 for y in range(height)):
        sys.exit('rows of another size or filtered')
    return width, height, rows, stride


def main():
    width, height, rows, stride = read(sys.argv[1])
    out = ['%dx%d' % (width, height)]
    for place in sys.argv[2:]:
        x, y = (int(v) for v in place.split(','))
        at = y * stride + 1 + 3 * x
        out.append(rows[at:at + 3].hex())
    print(' '.join(out))


main()
