#!/usr/bin/python3
# Reads a PNG's size (IHDR) and resolution (pHYs) from its chunks.
# Prints "width height dots_x dots_y unit" (dots per unit; unit 1 = metre, 0 = none given).
import struct
import sys

data = open(sys.argv[1], "rb").read()
if data[:8] != b"\x89PNG\r\n\x1a\n":
    sys.exit("not a PNG")
pos, size, phys = 8, None, (0, 0, 0)
while pos + 8 <= len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b"IHDR":
        size = struct.unpack(">II", body[:8])
    elif kind == b"pHYs":
        phys = struct.unpack(">IIB", body[:9])
    pos += 12 + length
if size is None:
    sys.exit("no IHDR")
print(size[0], size[1], *phys)
