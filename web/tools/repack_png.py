#!/usr/bin/env python3
"""repack_png.py IN.png OUT.png: the same PNG with its image data deflated
(the icon drawer stores it uncompressed), for the site's icons."""
import struct
import sys
import zlib


def chunks(data):
    at = 8
    while at < len(data):
        (length,) = struct.unpack('>I', data[at:at + 4])
        kind = data[at + 4:at + 8]
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))


def main(source, target):
    data = open(source, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit(f'repack_png.py: {source} is no PNG file')
    parts = list(chunks(data))
    image = zlib.decompress(b''.join(body for kind, body in parts if kind == b'IDAT'))
    out = data[:8]
    for kind, body in parts:
        if kind == b'IDAT':
            if image is not None:
                out += chunk(b'IDAT', zlib.compress(image, 9))
                image = None
        else:
            out += chunk(kind, body)
    open(target, 'wb').write(out)


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit('usage: repack_png.py IN.png OUT.png')
    main(sys.argv[1], sys.argv[2])
