#!/usr/bin/python3
"""Independent rule check of an exported IFC 4.3 alignment (ISO 10303-21 text).

Reads the STEP file with its own parser and checks the alignment rules for the subset the
export writes:
  - the header names the schema IFC4X3_ADD2; the project counts in metres and radians and has
    a 'Model' context with an 'Axis' subcontext;
  - the alignment is aggregated to the project; the horizontal layout is nested to the
    alignment, the segments to the layout; the start station is an IfcReferent of type STATION
    nested to the alignment with Pset_Stationing.Station;
  - the layout ends with a zero-length segment; the 'Axis'/'Curve2D' representation is an
    IfcCompositeCurve of IfcCurveSegments ending with a zero-length DISCONTINUOUS one, whose
    SegmentStart and SegmentLength are IfcLengthMeasure;
  - segment types agree between layout and geometry (LINE-IfcLine, CIRCULARARC-IfcCircle,
    CLOTHOID-IfcClothoid), and so do start points, directions, lengths and radii;
  - walking each layout segment by its curvature (0 for a radius of 0, 1/R signed, linear
    along a clothoid), and evaluating each curve segment on its parent curve (the parent's
    point at SegmentStart and its tangent in the segment's sense moved onto the Placement),
    both end where the next segment starts: position within 1 mm, tangent within 1 µrad;
  - every GlobalId is 22 characters of IFC's base 64, first one 0-3, and unique; no number is
    infinite or NaN.

Usage: check_ifc.py FILE [--station S] [--types LINE,CLOTHOID,...]   (exit 0 when all hold)
"""
import math
import re
import sys

MM = 1e-3
MICRORAD = 1e-6
STEPS = 4000  # Simpson intervals per walked or integrated segment
GUID = re.compile(r"^[0-3][0-9A-Za-z_$]{21}$")

errors = []


def fail(msg):
    errors.append(msg)


# ---------------------------------------------------------------- the STEP text


class Typed:
    """A typed value such as IFCLENGTHMEASURE(0.)."""

    def __init__(self, name, value):
        self.name = name
        self.value = value


class Enum(str):
    pass


class Ref(int):
    pass


UNSET = None
DERIVED = "*"


def parse_values(text, i):
    """Parses a comma-separated value list up to its closing parenthesis; returns (list, i)."""
    out = []
    while True:
        while text[i] in " \r\n\t":
            i += 1
        if text[i] == ")":
            return out, i + 1
        value, i = parse_value(text, i)
        out.append(value)
        while text[i] in " \r\n\t":
            i += 1
        if text[i] == ",":
            i += 1
        elif text[i] != ")":
            raise ValueError(f"unexpected '{text[i]}' at {i}")


def parse_string(text, i):
    i += 1
    raw = []
    while True:
        c = text[i]
        if c == "'":
            if text[i + 1] == "'":
                raw.append("'")
                i += 2
                continue
            return decode_string("".join(raw)), i + 1
        raw.append(c)
        i += 1


def decode_string(raw):
    def x2(m):
        hexes = m.group(2)
        width = 4 if m.group(1) == "2" else 8
        return "".join(chr(int(hexes[k:k + width], 16)) for k in range(0, len(hexes), width))
    text = re.sub(r"\\X([24])\\([0-9A-F]*)\\X0\\", x2, raw)
    return text.replace("\\\\", "\\")


def parse_value(text, i):
    c = text[i]
    if c == "$":
        return UNSET, i + 1
    if c == "*":
        return DERIVED, i + 1
    if c == "'":
        return parse_string(text, i)
    if c == "#":
        m = re.compile(r"#(\d+)").match(text, i)
        return Ref(int(m.group(1))), m.end()
    if c == ".":
        m = re.compile(r"\.([A-Z_0-9]+)\.").match(text, i)
        return Enum(m.group(1)), m.end()
    if c == "(":
        return parse_values(text, i + 1)
    m = re.compile(r"[+-]?[0-9]+(\.[0-9]*)?([E][+-]?[0-9]+)?").match(text, i)
    if m and m.end() > i:
        if m.group(1) is None and m.group(2) is None:
            return int(m.group(0)), m.end()
        return float(m.group(0)), m.end()
    m = re.compile(r"([A-Z0-9_]+)\(").match(text, i)
    if m:
        inner, j = parse_values(text, m.end())
        return Typed(m.group(1), inner[0] if inner else None), j
    raise ValueError(f"cannot read a value at {i}: {text[i:i + 20]!r}")


def read_step(path):
    text = open(path, encoding="ascii").read()
    if not text.startswith("ISO-10303-21;") or not text.rstrip().endswith("END-ISO-10303-21;"):
        fail("not an ISO 10303-21 exchange structure")
    schema = re.search(r"FILE_SCHEMA\s*\(\s*\(\s*'([^']*)'\s*\)\s*\)", text)
    if not schema or schema.group(1) != "IFC4X3_ADD2":
        fail(f"FILE_SCHEMA is {schema.group(1) if schema else 'missing'}, expected IFC4X3_ADD2")
    data = text[text.index("DATA;") + 5:text.rindex("ENDSEC;")]
    if re.search(r"\b(INF|NAN|inf|nan)\b", data, re.IGNORECASE):
        fail("an infinite or NaN number")
    entities = {}
    i = 0
    head = re.compile(r"\s*#(\d+)\s*=\s*([A-Z0-9_]+)\s*\(")
    while True:
        m = head.match(data, i)
        if not m:
            break
        values, i = parse_values(data, m.end())
        end = re.compile(r"\s*;").match(data, i)
        i = end.end()
        entities[int(m.group(1))] = (m.group(2), values)
    if data[i:].strip():
        fail(f"unreadable DATA text from: {data[i:i + 40]!r}")
    return entities


# ---------------------------------------------------------------- the model


class Model:
    def __init__(self, entities):
        self.e = entities

    def get(self, ref, expected=None, what=""):
        if not isinstance(ref, Ref) or ref not in self.e:
            raise LookupError(f"{what}: {ref!r} is not an instance")
        name, values = self.e[ref]
        if expected and name != expected:
            raise LookupError(f"{what}: #{ref} is {name}, expected {expected}")
        return values

    def all(self, name):
        return [(k, v) for k, (n, v) in self.e.items() if n == name]

    def type_of(self, ref):
        return self.e[ref][0]

    def point(self, ref, what):
        return tuple(self.get(ref, "IFCCARTESIANPOINT", what)[0])

    def direction(self, ref, what):
        d = self.get(ref, "IFCDIRECTION", what)[0]
        n = math.hypot(d[0], d[1])
        return (d[0] / n, d[1] / n)

    def placement2(self, ref, what):
        loc, ref_dir = self.get(ref, "IFCAXIS2PLACEMENT2D", what)
        d = (1.0, 0.0) if ref_dir is None else self.direction(ref_dir, what)
        return self.point(loc, what), d


def single(items, what):
    if len(items) != 1:
        fail(f"{len(items)} {what}, expected one")
        return None
    return items[0]


def check_project(m):
    projects = m.all("IFCPROJECT")
    project = single(projects, "IfcProject")
    if project is None:
        return None
    pid, p = project
    units = {}
    for u in m.get(p[8], "IFCUNITASSIGNMENT", "UnitsInContext")[0]:
        name, v = m.e[u]
        if name == "IFCSIUNIT":
            units[v[1]] = (v[2], v[3])
    if units.get("LENGTHUNIT") != (None, "METRE"):
        fail(f"length unit {units.get('LENGTHUNIT')}, expected METRE without a prefix")
    if units.get("PLANEANGLEUNIT") != (None, "RADIAN"):
        fail(f"plane angle unit {units.get('PLANEANGLEUNIT')}, expected RADIAN")
    contexts = [c for c in p[7] if m.type_of(c) == "IFCGEOMETRICREPRESENTATIONCONTEXT"]
    if not contexts or m.e[contexts[0]][1][1] != "Model":
        fail("the project has no 'Model' geometric representation context")
    axis = [k for k, v in m.all("IFCGEOMETRICREPRESENTATIONSUBCONTEXT")
            if v[0] == "Axis" and v[6] in contexts]
    if not axis:
        fail("no 'Axis' subcontext of the project's context")
    return pid, (axis[0] if axis else None)


def related(m, rel, relating):
    """Objects related to `relating` by relationships of type `rel` (lists kept in order)."""
    out = []
    for _, v in m.all(rel):
        if v[4] == relating:
            out.extend(v[5])
    return out


def check_structure(m, project, axis_context, station):
    alignment = single(m.all("IFCALIGNMENT"), "IfcAlignment")
    if alignment is None:
        return None
    aid, a = alignment
    if aid not in related(m, "IFCRELAGGREGATES", project):
        fail("the alignment is not aggregated to the project")
    if a[5] is None or m.type_of(a[5]) != "IFCLOCALPLACEMENT":
        fail("the alignment has no IfcLocalPlacement")
    nested = related(m, "IFCRELNESTS", aid)
    layouts = [r for r in nested if m.type_of(r) == "IFCALIGNMENTHORIZONTAL"]
    if len(layouts) != 1:
        fail(f"{len(layouts)} horizontal layouts nested to the alignment, expected one")
        return None
    others = [m.type_of(r) for r in nested if m.type_of(r) not in ("IFCALIGNMENTHORIZONTAL", "IFCREFERENT")]
    if others:
        fail(f"the alignment nests {others}")
    check_referent(m, [r for r in nested if m.type_of(r) == "IFCREFERENT"], station)
    segments = related(m, "IFCRELNESTS", layouts[0])
    layout = []
    for s in segments:
        v = m.get(s, "IFCALIGNMENTSEGMENT", "a nested segment")
        layout.append(m.get(v[7], "IFCALIGNMENTHORIZONTALSEGMENT", "DesignParameters"))
    shapes = m.get(a[6], "IFCPRODUCTDEFINITIONSHAPE", "Representation")[2]
    axis = [m.get(r, "IFCSHAPEREPRESENTATION", "representation") for r in shapes]
    axis = [r for r in axis if r[1] == "Axis"]
    if len(axis) != 1 or axis[0][2] != "Curve2D" or axis[0][0] != axis_context:
        fail("no single 'Axis'/'Curve2D' representation in the 'Axis' subcontext")
        return layout, []
    items = axis[0][3]
    if len(items) != 1 or m.type_of(items[0]) != "IFCCOMPOSITECURVE":
        fail("the 'Axis' representation is not one IfcCompositeCurve")
        return layout, []
    curve = [m.get(s, "IFCCURVESEGMENT", "a composite curve segment") for s in m.e[items[0]][1][0]]
    return layout, curve


def check_referent(m, referents, station):
    stations = [r for r in referents if m.e[r][1][7] == "STATION"]
    if not stations:
        fail("no IfcReferent of type STATION nested to the alignment")
        return
    values = []
    for _, rel in m.all("IFCRELDEFINESBYPROPERTIES"):
        if stations[0] in rel[4]:
            pset = m.get(rel[5], "IFCPROPERTYSET", "property set")
            if pset[2] == "Pset_Stationing":
                for p in pset[4]:
                    prop = m.get(p, "IFCPROPERTYSINGLEVALUE", "property")
                    if prop[0] == "Station" and isinstance(prop[2], Typed):
                        if prop[2].name != "IFCLENGTHMEASURE":
                            fail(f"Station is {prop[2].name}")
                        values.append(prop[2].value)
    if len(values) != 1:
        fail("the station referent has no single Pset_Stationing.Station")
    elif station is not None and abs(values[0] - station) > 1e-9 * max(1.0, abs(station)):
        fail(f"Station {values[0]}, expected {station}")


# ---------------------------------------------------------------- geometry


def simpson(f, a, b):
    h = (b - a) / STEPS
    s = f(a) + f(b)
    for i in range(1, STEPS):
        s += (4 if i % 2 else 2) * f(a + i * h)
    return s * h / 3


def walk(start, theta0, k0, k1, length):
    """End point and heading after `length` with curvature running linearly k0 → k1."""
    if length == 0:
        return start, theta0
    heading = lambda s: theta0 + k0 * s + (k1 - k0) * s * s / (2 * length)
    return (start[0] + simpson(lambda s: math.cos(heading(s)), 0, length),
            start[1] + simpson(lambda s: math.sin(heading(s)), 0, length)), heading(length)


def parent_at(m, curve, s):
    """Point and unit tangent (in the parent's sense) of a parent curve at arc length s."""
    name, v = m.e[curve]
    if name == "IFCLINE":
        p = m.point(v[0], "IfcLine")
        d = m.direction(m.get(v[1], "IFCVECTOR", "IfcLine.Dir")[0], "IfcVector")
        return (p[0] + s * d[0], p[1] + s * d[1]), math.atan2(d[1], d[0])
    (c, x) = m.placement2(v[0], name + ".Position")
    phi = math.atan2(x[1], x[0])
    if name == "IFCCIRCLE":
        r = v[1]
        a = s / r
        local = (r * math.cos(a), r * math.sin(a))
        theta = a + math.pi / 2
    elif name == "IFCCLOTHOID":
        k = v[1] * abs(v[1])  # θ(s) = s² / (2·A·|A|)
        theta = s * s / (2 * k)
        local = (simpson(lambda t: math.cos(t * t / (2 * k)), 0, s),
                 simpson(lambda t: math.sin(t * t / (2 * k)), 0, s))
    else:
        raise LookupError(f"parent curve {name}")
    cp, sp = math.cos(phi), math.sin(phi)
    return (c[0] + cp * local[0] - sp * local[1], c[1] + sp * local[0] + cp * local[1]), theta + phi


def measure(value, what):
    if not isinstance(value, Typed) or value.name != "IFCLENGTHMEASURE":
        fail(f"{what} is not an IfcLengthMeasure")
        return value.value if isinstance(value, Typed) else float(value)
    return value.value


def segment_ends(m, seg, what):
    """Start and end (point, heading) of a curve segment placed by its Placement."""
    q, d = m.placement2(seg[1], what + ".Placement")
    u0 = measure(seg[2], what + ".SegmentStart")
    length = measure(seg[3], what + ".SegmentLength")
    sense = -1.0 if length < 0 else 1.0
    p0, t0 = parent_at(m, seg[4], u0)
    p1, t1 = parent_at(m, seg[4], u0 + length)
    # The parent's frame at SegmentStart (tangent in the segment's sense) onto the Placement.
    rot = math.atan2(d[1], d[0]) - (t0 + (math.pi if sense < 0 else 0))
    dx, dy = p1[0] - p0[0], p1[1] - p0[1]
    end = (q[0] + math.cos(rot) * dx - math.sin(rot) * dy, q[1] + math.sin(rot) * dx + math.cos(rot) * dy)
    return (q, math.atan2(d[1], d[0])), (end, t1 + (math.pi if sense < 0 else 0) + rot), abs(length)


def gap(a, b):
    return math.hypot(a[0] - b[0], a[1] - b[1])


def kink(a, b):
    return abs(math.remainder(a - b, 2 * math.pi))


KINDS = {"LINE": "IFCLINE", "CIRCULARARC": "IFCCIRCLE", "CLOTHOID": "IFCCLOTHOID"}


def check_segments(m, layout, curve, types):
    if not layout or not curve:
        fail("no layout segments or no curve segments")
        return
    if len(layout) != len(curve):
        fail(f"{len(layout)} layout segments but {len(curve)} curve segments")
        return
    if layout[-1][6] != 0:
        fail(f"the layout's last segment is {layout[-1][6]} long, expected 0")
    if measure(curve[-1][3], "last SegmentLength") != 0:
        fail("the representation's last segment is not of zero length")
    if curve[-1][0] != "DISCONTINUOUS":
        fail(f"the representation's last segment is {curve[-1][0]}, expected DISCONTINUOUS")
    kinds = [p[8] for p in layout[:-1]]
    if types is not None and kinds != types:
        fail(f"layout types {kinds}, expected {types}")
    business, geometric = [], []
    for i, (p, c) in enumerate(zip(layout, curve)):
        what = f"segment {i} ({p[8]})"
        if KINDS.get(p[8]) != m.type_of(c[4]):
            fail(f"{what}: layout type {p[8]} but parent curve {m.type_of(c[4])}")
            return
        start = m.point(p[2], what + " StartPoint")
        r0, r1, length = p[4], p[5], p[6]
        k0 = 0.0 if r0 == 0 else 1.0 / r0
        k1 = 0.0 if r1 == 0 else 1.0 / r1
        business.append(((start, p[3]), walk(start, p[3], k0, k1, length)))
        (q, dq), (end, heading), glen = segment_ends(m, c, what)
        geometric.append(((q, dq), (end, heading)))
        if gap(q, start) > MM or kink(dq, p[3]) > MICRORAD or abs(glen - length) > 1e-9 * max(1, length):
            fail(f"{what}: the curve segment does not start where the layout segment does")
        if gap(end, business[-1][1][0]) > MM or kink(heading, business[-1][1][1]) > MICRORAD:
            fail(f"{what}: the curve segment ends {gap(end, business[-1][1][0])} m from the layout's walk")
        check_parent(m, p, c, what)
        if i + 1 < len(curve) and c[0] == "DISCONTINUOUS":
            fail(f"{what}: DISCONTINUOUS before the last segment")
    for name, ends in (("layout", business), ("representation", geometric)):
        for i in range(len(ends) - 1):
            (end, heading), (start, direction) = ends[i][1], ends[i + 1][0]
            if gap(end, start) > MM:
                fail(f"{name}: gap of {gap(end, start)} m after segment {i}")
            if kink(heading, direction) > MICRORAD:
                fail(f"{name}: kink of {kink(heading, direction)} rad after segment {i}")


def check_parent(m, p, c, what):
    r0, r1, length = p[4], p[5], p[6]
    name, v = m.e[c[4]]
    if name == "IFCCIRCLE" and (r0 != r1 or abs(v[1] - abs(r0)) > 1e-9 * abs(r0)):
        fail(f"{what}: circle radius {v[1]}, layout radii {r0}, {r1}")
    if name == "IFCCLOTHOID":
        dk = abs((0.0 if r1 == 0 else 1 / r1) - (0.0 if r0 == 0 else 1 / r0))
        if abs(v[1] * v[1] * dk - length) > 1e-9 * length:
            fail(f"{what}: A² = {v[1] * v[1]} does not give the length {length}")
    if name == "IFCLINE" and (r0 != 0 or r1 != 0):
        fail(f"{what}: a line with radii {r0}, {r1}")


def check_guids(m):
    seen = set()
    for k, (name, v) in m.e.items():
        if name.startswith("IFCREL") or name in ("IFCPROJECT", "IFCALIGNMENT", "IFCALIGNMENTHORIZONTAL",
                                                 "IFCALIGNMENTSEGMENT", "IFCREFERENT", "IFCPROPERTYSET"):
            g = v[0]
            if not isinstance(g, str) or not GUID.match(g):
                fail(f"#{k} {name}: GlobalId {g!r} is not a compressed GUID")
            elif g in seen:
                fail(f"#{k} {name}: GlobalId {g} is not unique")
            seen.add(g)


def check(path, station, types):
    m = Model(read_step(path))
    check_guids(m)
    found = check_project(m)
    if found is None:
        return
    project, axis_context = found
    parts = check_structure(m, project, axis_context, station)
    if parts is None:
        return
    check_segments(m, parts[0], parts[1], types)


def main():
    args = sys.argv[1:]
    station, types = None, None
    for flag in ("--station", "--types"):
        if flag in args:
            i = args.index(flag)
            value = args[i + 1]
            del args[i:i + 2]
            if flag == "--station":
                station = float(value)
            else:
                types = value.split(",")
    if len(args) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        check(args[0], station, types)
    except (LookupError, ValueError, IndexError, TypeError, OSError) as e:
        fail(f"cannot read the alignment: {e}")
    for e in errors:
        print(e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
