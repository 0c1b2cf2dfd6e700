#!/usr/bin/env python3
"""Prints the values a fuzz_design input stands for, in the order the target reads them."""
import math
import struct
import sys

AWKWARD = [0.0, -0.0, 0.01, 0.1, 1, -1, 2, 1e-300, 4.9e-324, 1.1754943508222875e-38,
           3.4028234663852886e38, -3.4028234663852886e38, sys.float_info.max, -sys.float_info.max,
           1e7, -1e7, 1e15, 1e30, 1e38, 3e38, 0.0099999, 0.0100001, math.inf, -math.inf, math.nan,
           120, 100, 3.5, 50, 0.5, 1e-7, 6.28318]

NAMES = ["p1.u (Y1)", "p1.v (X1)", "w.u (YW)", "w.v (XW)", "p2.u (Y2)", "p2.v (X2)", "R", "A1",
         "A2", "V", "k", "p", "b", "i", "Hmin", "Hmax", "width", "widening", "slope distance",
         "slope width", "hatch spacing", "nS", "nK", "cross-fall 1", "cross-fall 2", "E_SpLuk",
         "station", "view scale", "view centre u", "view centre v"]


class Reader:
    def __init__(self, data):
        self.data, self.pos = data, 0

    def byte(self):
        if self.pos < len(self.data):
            self.pos += 1
            return self.data[self.pos - 1]
        return 0

    def raw(self, n, fmt):
        return struct.unpack(fmt, bytes(self.byte() for _ in range(n)))[0]

    def number(self):
        kind = self.byte() % 4
        if kind == 0:
            return self.raw(8, "<d")
        if kind == 1:
            return self.raw(4, "<f")
        if kind == 2:
            return self.raw(2, "<h") / 100.0
        return AWKWARD[self.byte() % len(AWKWARD)]


def main():
    data = open(sys.argv[1], "rb").read()
    r = Reader(data)
    f0, f1, f2 = r.byte(), r.byte(), r.byte()
    print(f"f0={f0:#04x} sep={'.' if f0 & 1 else ','} cut={bool(f0 & 2)} roof1={not f0 & 4} "
          f"roof2={not f0 & 8} labels={f0 >> 4 & 7:03b} rawSlopeTexts={bool(f0 & 128)}")
    print(f"f1={f1:#04x} startShape={f1 & 3} endShape={f1 >> 2 & 3} W2..W5={f1 >> 4:04b}")
    print(f"f2={f2} view={['extents', 'factory', 'raw'][f2 % 3]}")
    for name in NAMES[:27]:
        print(f"{name:16} {r.number()!r}")
    if f2 % 3 == 2:
        for name in NAMES[27:]:
            print(f"{name:16} {r.number()!r}")


if __name__ == "__main__":
    main()
