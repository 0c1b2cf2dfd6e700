#!/usr/bin/python3
"""Independent check of an exported LandXML 1.2 alignment.

Walks each CoordGeom element from its written Start and start direction, integrating its
curvature (0 on a line, ±1/radius on an arc, linear between 1/radiusStart and 1/radiusEnd on
a clothoid; + for ccw, - for cw) numerically to its end, and checks: the walk reaches the
written End; consecutive elements meet within 1 mm and 1 µrad; each spiral's PI is where
its start and end tangents cross; A² = R·L; arcs keep their radius about Center; stations
run on and the lengths sum to the alignment's length; the CgPoints lie where the elements
put them; every number is fixed notation with a point (INF only for a spiral's radius).

Directions are LandXML directions: radians counter-clockwise from north.

Usage: check_landxml.py FILE [--rot cw|ccw]   (exit 0 when every check holds)
"""
import math
import re
import sys
import xml.etree.ElementTree as ET

NS = "{http://www.landxml.org/schema/LandXML-1.2}"
MM = 1e-3
MICRORAD = 1e-6
NUMBER = re.compile(r"^-?[0-9]+\.[0-9]+$")
STEPS = 4000  # Simpson intervals per element

errors = []


def fail(msg):
    errors.append(msg)


def number(text, what, inf_ok=False):
    if inf_ok and text == "INF":
        return math.inf
    if not NUMBER.match(text):
        fail(f"{what}: '{text}' is not a fixed-point number with a point")
        return float("nan")
    return float(text)


def point(el, what):
    """(east, north) of a 'northing easting' text."""
    parts = (el.text or "").split()
    if len(parts) != 2:
        fail(f"{what}: '{el.text}' is not 'northing easting'")
        return (math.nan, math.nan)
    n = number(parts[0], what + " northing")
    e = number(parts[1], what + " easting")
    return (e, n)


def dist(a, b):
    return math.hypot(a[0] - b[0], a[1] - b[1])


def angle_gap(a, b):
    return abs(math.remainder(a - b, 2 * math.pi))


def math_angle(landxml_dir):
    """LandXML direction (ccw from north) to the angle ccw from east."""
    return landxml_dir + math.pi / 2


def walk(start, theta0, k0, k1, length):
    """End point and heading after `length` with curvature running linearly k0 → k1."""
    def heading(s):
        # θ(s) = θ0 + ∫0^s k, k linear in s.
        return theta0 + k0 * s + (k1 - k0) * s * s / (2 * length)
    if length == 0:
        return start, theta0
    h = length / STEPS
    sx = math.cos(heading(0)) + math.cos(heading(length))
    sy = math.sin(heading(0)) + math.sin(heading(length))
    for i in range(1, STEPS):
        w = 4 if i % 2 else 2
        t = heading(i * h)
        sx += w * math.cos(t)
        sy += w * math.sin(t)
    return (start[0] + sx * h / 3, start[1] + sy * h / 3), heading(length)


def intersect(p, a, q, b):
    """Crossing of the line through p along angle a with the line through q along angle b."""
    d1 = (math.cos(a), math.sin(a))
    d2 = (math.cos(b), math.sin(b))
    den = d1[0] * d2[1] - d1[1] * d2[0]
    if abs(den) < 1e-15:
        return (math.nan, math.nan)
    t = ((q[0] - p[0]) * d2[1] - (q[1] - p[1]) * d2[0]) / den
    return (p[0] + t * d1[0], p[1] + t * d1[1])


def sign_of(rot, what):
    if rot not in ("cw", "ccw"):
        fail(f"{what}: rot '{rot}'")
    return -1.0 if rot == "cw" else 1.0


def check(path, expected_rot):
    raw = open(path, "rb").read()
    text = raw.decode("utf-8")
    if re.search(r"\b(inf|-INF|nan|NaN)\b", text):
        fail("an infinite or NaN number in the file")
    if re.search(r"[0-9][eE][-+]?[0-9]", text) or re.search(r"[0-9],[0-9]", text):
        fail("a number in exponent notation or with a decimal comma")
    root = ET.fromstring(raw)
    alignments = root.findall(f"{NS}Alignments/{NS}Alignment")
    if len(alignments) != 1:
        fail(f"{len(alignments)} alignments, expected one")
        return
    al = alignments[0]
    total = number(al.get("length"), "Alignment length")
    sta = number(al.get("staStart"), "Alignment staStart")
    elements = list(al.find(f"{NS}CoordGeom"))
    walked = []  # (kind, start, start heading, end, end heading, element)
    length_sum = 0.0
    for i, el in enumerate(elements):
        kind = el.tag[len(NS):]
        what = f"{kind} {i}"
        length = number(el.get("length"), what + " length")
        s0 = number(el.get("staStart"), what + " staStart")
        if abs(s0 - (sta + length_sum)) > 1e-5:
            fail(f"{what}: staStart {s0} does not follow on ({sta + length_sum})")
        length_sum += length
        start = point(el.find(f"{NS}Start"), what + " Start")
        end = point(el.find(f"{NS}End"), what + " End")
        if kind == "Line":
            theta0 = math_angle(number(el.get("dir"), what + " dir"))
            k0 = k1 = 0.0
            if angle_gap(math.atan2(end[1] - start[1], end[0] - start[0]), theta0) > MICRORAD \
                    and length > 1.0:
                fail(f"{what}: dir is not the direction from Start to End")
        elif kind == "Curve":
            sgn = sign_of(el.get("rot"), what)
            if el.get("crvType") != "arc":
                fail(f"{what}: crvType {el.get('crvType')}")
            r = number(el.get("radius"), what + " radius")
            theta0 = math_angle(number(el.get("dirStart"), what + " dirStart"))
            k0 = k1 = sgn / r
            centre = point(el.find(f"{NS}Center"), what + " Center")
            for p, name in ((start, "Start"), (end, "End")):
                if abs(dist(p, centre) - r) > MM:
                    fail(f"{what}: {name} lies {dist(p, centre)} from Center, radius {r}")
        elif kind == "Spiral":
            sgn = sign_of(el.get("rot"), what)
            if el.get("spiType") != "clothoid":
                fail(f"{what}: spiType {el.get('spiType')}")
            r0 = number(el.get("radiusStart"), what + " radiusStart", inf_ok=True)
            r1 = number(el.get("radiusEnd"), what + " radiusEnd", inf_ok=True)
            if math.isinf(r0) == math.isinf(r1):
                fail(f"{what}: exactly one radius must be INF")
            a = number(el.get("constant"), what + " constant")
            r = r1 if math.isinf(r0) else r0
            if abs(a * a - r * length) > 1e-7 * a * a:
                fail(f"{what}: A² = {a * a} but R·L = {r * length}")
            theta0 = math_angle(number(el.get("dirStart"), what + " dirStart"))
            k0 = 0.0 if math.isinf(r0) else sgn / r0
            k1 = 0.0 if math.isinf(r1) else sgn / r1
        else:
            fail(f"{what}: unexpected element")
            continue
        if kind != "Line" and expected_rot and el.get("rot") != expected_rot:
            fail(f"{what}: rot {el.get('rot')}, the curve turns {expected_rot}")
        reached, theta1 = walk(start, theta0, k0, k1, length)
        if dist(reached, end) > MM:
            fail(f"{what}: walking the curvature ends {dist(reached, end)} m from End")
        if el.get("dirEnd") is not None:
            if angle_gap(theta1, math_angle(number(el.get("dirEnd"), what + " dirEnd"))) > MICRORAD:
                fail(f"{what}: dirEnd differs from the walked heading")
        if kind == "Spiral":
            pi = point(el.find(f"{NS}PI"), what + " PI")
            crossing = intersect(start, theta0, end, theta1)
            if not dist(pi, crossing) <= MM:
                fail(f"{what}: PI {pi} is {dist(pi, crossing)} m from the tangents' crossing")
        walked.append((kind, start, theta0, reached, theta1, el))
    for (k, _, _, end, th_end, _), (k2, start, th_start, _, _, _) in zip(walked, walked[1:]):
        if dist(end, start) > MM:
            fail(f"{k} → {k2}: gap of {dist(end, start)} m")
        if angle_gap(th_end, th_start) > MICRORAD:
            fail(f"{k} → {k2}: kink of {angle_gap(th_end, th_start)} rad")
    if abs(length_sum - total) > 1e-5:
        fail(f"lengths sum to {length_sum}, the alignment is {total} long")
    check_points(root, walked)


def curve_groups(walked):
    """The curves of the axis: runs of spirals and arcs between lines; a curve also ends at a
    spiral that ends on its tangent (radiusEnd INF), and another begins at a spiral leaving its
    tangent (radiusStart INF) or an arc after an arc."""
    groups, cur = [], []
    for w in walked:
        el = w[5]
        if w[0] == "Line":
            if cur:
                groups.append(cur)
            cur = []
            continue
        starts = (w[0] == "Spiral" and el.get("radiusStart") == "INF") or (
            w[0] == "Curve" and cur and cur[-1][0] == "Curve")
        if cur and starts:
            groups.append(cur)
            cur = []
        cur.append(w)
        if w[0] == "Spiral" and el.get("radiusEnd") == "INF":
            groups.append(cur)
            cur = []
    if cur:
        groups.append(cur)
    return groups


def route_points(walked):
    """The main points of a route of several vertices, named with the vertex number."""
    expected = {}
    for i, g in enumerate(curve_groups(walked), 1):
        spirals = [w for w in g if w[0] == "Spiral"]
        arcs = [w for w in g if w[0] == "Curve"]
        if len(spirals) == 2:
            expected[f"PK{i}"] = spirals[0][1]
            expected[f"PŁK{i}"] = spirals[0][3]
            expected[f"KŁK{i}"] = spirals[1][1]
            expected[f"KK{i}"] = spirals[1][3]
        if arcs:
            expected[f"PŁK{i}"] = arcs[0][1]
            expected[f"KŁK{i}"] = arcs[0][3]
    return expected


def check_points(root, walked):
    pts = {}
    for p in root.iter(f"{NS}CgPoint"):
        pts[p.get("name")] = point(p, "CgPoint " + p.get("name"))
    expected = {"P1": walked[0][1], "P2": walked[-1][3]}
    if "W1" in pts:
        expected.update(route_points(walked))
        for name, where in expected.items():
            if name not in pts:
                fail(f"CgPoint {name} missing")
            elif dist(pts[name], where) > MM:
                fail(f"CgPoint {name} is {dist(pts[name], where)} m from its element")
        return
    spirals = [w for w in walked if w[0] == "Spiral"]
    curves = [w for w in walked if w[0] == "Curve"]
    if len(spirals) == 2:
        expected["PK1"] = spirals[0][1]
        expected["KK2"] = spirals[1][3]
        expected["PŁK"] = spirals[0][3]
        expected["KŁK"] = spirals[1][1]
    if curves:
        expected["PŁK"] = curves[0][1]
        expected["KŁK"] = curves[0][3]
    for name, where in expected.items():
        if name not in pts:
            fail(f"CgPoint {name} missing")
        elif dist(pts[name], where) > MM:
            fail(f"CgPoint {name} is {dist(pts[name], where)} m from its element")
    if curves and "ŚŁK" in pts:
        el = curves[0][5]
        centre = point(el.find(f"{NS}Center"), "Center")
        if abs(dist(pts["ŚŁK"], centre) - float(el.get("radius"))) > MM:
            fail("CgPoint ŚŁK is not on the arc")
    lines = [w for w in walked if w[0] == "Line"]
    if "W" in pts and len(lines) == 2:
        for kind, start, theta, _, _, _ in (lines[0], lines[-1]):
            gap = abs(math.cos(theta) * (pts["W"][1] - start[1]) -
                      math.sin(theta) * (pts["W"][0] - start[0]))
            if gap > MM:
                fail(f"CgPoint W is {gap} m off a tangent")


def main():
    args = sys.argv[1:]
    rot = None
    if "--rot" in args:
        i = args.index("--rot")
        rot = args[i + 1]
        del args[i:i + 2]
    if len(args) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        check(args[0], rot)
    except (ET.ParseError, OSError, AttributeError, TypeError) as e:
        fail(f"cannot read the alignment: {e}")
    for e in errors:
        print(e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
