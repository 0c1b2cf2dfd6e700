#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into tests/fuzz/corpus/<target>/."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# fuzz_numtext: FuzzedDataProvider takes the separator and the mode from the last bytes
# (the very last one first), the text from the front.
def numtext(name, text, sep_point, parse):
    write("fuzz_numtext", name,
          text.encode() + bytes([1 if parse else 0, 1 if sep_point else 0]))


numtext("parse_factory_x", "-265,32", False, True)
numtext("parse_point", "47.50", True, True)
numtext("parse_exponent", " -1,5E-3 ", False, True)
numtext("parse_grouping", "1.234,5", False, True)
numtext("parse_huge", "9" * 40 + "e300", True, True)
numtext("parse_tiny", "1e-400", True, True)
numtext("format_value", "\x40\x5e\xdd\x2f\x1a\x9f\xbe\x77\x01\x00\x03\x0f", False, False)
numtext("format_mask", "###0.00\x3f\xf0\x00\x00\x00\x00\x00\x00\x01\x00\x02\x0a", True, False)


# fuzz_commands: 15 header bytes (flags, two size bytes, three floats of a raw view), then text.
def commands(name, text, flags=0, size=(97, 113), view=(500.0, 0.0, 0.0)):
    head = bytes([flags, size[0], size[1]]) + struct.pack("<3f", *view)
    write("fuzz_commands", name, head + text.encode())


commands("line_circle_colour",
         "L(0,0),(100,100)\nK(czerwony)\nO(10,10),5\nO\nL,(20,-5)\nK(żółty)\nL(1;2)x(3,4)\n")
commands("point_locale", "L(0.5,0.5),(-30.25,12)\r\nO(0,0),12.5\r\nK(NAVY)\r\n", flags=1)
commands("zoomed", "o(47,5,-5,56),120\nl(-265,32,-181,58),(75,08,87,56)\n", flags=2)
commands("raw_view", "L(1e30,0),(0,-1e30)\nO(0,0),1e38\n", flags=4, view=(1e-30, 3e38, -3e38))
write("fuzz_commands", "short", b"L(0,0),(1,1)")


# fuzz_design: three flag bytes, then numbers, each a kind byte and its bytes (see Reader).
def d(v):
    return b"\x00" + struct.pack("<d", v)


def design(name, f0=0, f1=0, f2=0, points=((-181.58, -265.32), (-5.56, 47.50), (87.56, 75.08)),
           R=120, A1=100, A2=100, criteria=(50, 0.5, 0.009, 3, 0.05, 0.5, 2.5), width=7,
           widening=0.0, slope=(1.5, 4.0, 2, 2, 2), crossfalls=(2, 2), spluk=4.0, station=100,
           view=()):
    data = bytes([f0, f1, f2])
    for u, v in points:
        data += d(u) + d(v)
    data += d(R) + d(A1) + d(A2)
    for c in criteria:
        data += d(c)
    data += d(width) + d(widening)
    for s in slope:
        data += d(s)
    for c in crossfalls:
        data += d(c)
    data += d(spluk) + d(station)
    for v in view:
        data += d(v)
    write("fuzz_design", name, data)


ALL_CRITERIA = 0xF0
design("factory", f1=ALL_CRITERIA)
design("factory_cut_slanted", f0=2, f1=ALL_CRITERIA | 2 | 3 << 2, widening=0.5)
design("factory_labels_point", f0=1 | 16 | 32 | 64, f1=ALL_CRITERIA | 1 | 2 << 2, f2=1)
design("plain_arc", A1=0, A2=0, f1=ALL_CRITERIA)
design("one_way_crossfalls", f0=4 | 8, crossfalls=(-3, 2.5), spluk=6)
design("tangent1_north_south", points=((0, -200), (0, 0), (150, 100)), R=80, A1=60, A2=70)
design("tangent2_north_south", points=((-200, 0), (0, 0), (0, 200)), R=50, A1=40, A2=40)
design("right_turn_zoomed", points=((-200, 0), (0, 0), (100, -150)), R=200, A1=120, A2=90,
       f2=2, view=(60, 0, 0))
design("short_tangents", points=((-5, 0), (0, 0), (3, 4)), R=300, A1=150, A2=150)
design("wide_road", width=30, widening=3, slope=(10, 20, 0.5, 10, 10))
# Findings, kept as seeds once fixed.
design("huge_radius_overflowing_end_slope", R=100000, A1=0, A2=0, slope=(1.5, 4.0, 2, 1e39, 2),
       f1=ALL_CRITERIA)


# fuzz_landxml: the values the XML reader hands over, one per line ("U" units, "A" an alignment,
# "E" an element, "a" an attribute, "p" a point, "r" a point reference, "P" a CgPoint). The
# seeds are the LandXML files in corpus/fuzz_landxml_xml (written by the batch mode: the
# factory design, a plain arc, a left turn at national-grid coordinates), read as the program
# reads them, and the same with directions in grads and in decimal degrees.
def landxml_lines(xml, direction_unit="radians"):
    import math
    import xml.etree.ElementTree as ET

    def local(tag):
        return tag.split("}")[-1]

    scale = {"radians": 1.0, "grads": 200 / math.pi, "decimal degrees": 180 / math.pi}
    root = ET.fromstring(xml)
    lines = ["U meter %s %s" % (direction_unit, direction_unit)]
    for e in root.iter():
        tag = local(e.tag)
        if tag == "CgPoint":
            lines.append("P %s %s" % (e.get("name"), (e.text or "").strip()))
        elif tag == "Alignment":
            lines.append("A %s %s" % (e.get("name"), e.get("staStart", "")))
        elif tag in ("Line", "Spiral", "Curve"):
            lines.append("E " + tag)
            for key, value in e.attrib.items():
                if key in ("dir", "dirStart", "dirEnd"):
                    value = repr(float(value) * scale[direction_unit])
                lines.append("a %s %s" % (key, value.strip()))
            for point in e:
                name = local(point.tag)
                if point.get("pntRef"):
                    lines.append("r %s %s" % (name, point.get("pntRef")))
                lines.append("p %s %s" % (name, (point.text or "").strip()))
    return ("\n".join(lines) + "\n").encode()


xml_folder = os.path.join(HERE, "corpus", "fuzz_landxml_xml")
for file_name in sorted(os.listdir(xml_folder)):
    with open(os.path.join(xml_folder, file_name), "rb") as f:
        xml = f.read()
    stem = os.path.splitext(file_name)[0]
    write("fuzz_landxml", stem, landxml_lines(xml))
    write("fuzz_landxml", stem + "_grads", landxml_lines(xml, "grads"))
    write("fuzz_landxml", stem + "_degrees", landxml_lines(xml, "decimal degrees"))
