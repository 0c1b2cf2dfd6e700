#!/usr/bin/python3
# Reads a DXF file with ezdxf and checks it against the expectations of a JSON file.
#
# Usage: check_dxf.py drawing.dxf expectations.json
# Expectations (every key optional):
#   "layers":   {name: colour number}   layers that must exist with these colours
#   "texts":    [text, ...]             TEXT entities that must exist, as Unicode strings
#   "counts":   {entity type: n}        exact numbers of entities in model space
#   "arcs":     [{centre, radius, start, end}]   ARCs that must exist (degrees)
#   "circles":  [{centre, radius}]      CIRCLEs that must exist
#   "lines":    [{layer, a, b}]         LINEs that must exist (either direction)
#   "extents":  [[xmin, ymin], [xmax, ymax]]    $EXTMIN and $EXTMAX of the header
#   "plan":     {layer, tangent_layer, P1, W, P2, R, A1, A2, points: {PK1, PŁK, ŚŁK, KŁK, KK2}}
#               the axis of a transition curve (PK1 and KK2 left out for a plain arc), checked
#               against the clothoids integrated here
#   "min_counts": {"LAYER:TYPE": n}   at least n entities of the type on the layer
#   "grid":     {layer, spacing, arm}  every LINE of the layer is one arm of a cross whose
#               centre lies on survey multiples of the spacing
#   "curbs":    {layer, axis_layer, half_width, widening, P1, P2, SLK}  two POLYLINEs: every
#               vertex lies between half_width and half_width + widening from the axis (its
#               LINEs, ARC and POLYLINEs), one each side, starting across P1 and ending across
#               P2 at half_width, passing ŚŁK at half_width + widening
# Prints every failure and exits with 1 when there is one.
import json
import math
import sys

import ezdxf

TOL = 0.001  # metres
failures = []


def fail(message):
    failures.append(message)


def dist(a, b):
    return math.hypot(a[0] - b[0], a[1] - b[1])


def seg_dist(p, a, b):
    ax, ay = b[0] - a[0], b[1] - a[1]
    n = ax * ax + ay * ay
    t = 0.0 if n == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * ax + (p[1] - a[1]) * ay) / n))
    return math.hypot(p[0] - a[0] - t * ax, p[1] - a[1] - t * ay)


def arc_point(centre, radius, deg):
    a = math.radians(deg)
    return (centre[0] + radius * math.cos(a), centre[1] + radius * math.sin(a))


def clothoid(start, heading, a_param, length, bend, step=0.005):
    # Integrates x' = cos(theta), y' = sin(theta) with theta = heading + bend * s^2 / (2 A^2)
    # by Simpson's rule on each step; returns the points every `step` metres and the end.
    def theta(s):
        return heading + bend * s * s / (2 * a_param * a_param)

    n = max(1, math.ceil(length / step))
    h = length / n
    x, y = start
    points = [(x, y)]
    for k in range(n):
        s0, s1 = k * h, (k + 1) * h
        sm = 0.5 * (s0 + s1)
        x += h / 6 * (math.cos(theta(s0)) + 4 * math.cos(theta(sm)) + math.cos(theta(s1)))
        y += h / 6 * (math.sin(theta(s0)) + 4 * math.sin(theta(sm)) + math.sin(theta(s1)))
        points.append((x, y))
    return points


def check_polyline_on_curve(name, vertices, curve):
    # Every vertex lies on the curve and every point of the curve lies within TOL of the
    # polyline (the chord error); both walk forward along the curve.
    if dist(vertices[0], curve[0]) > dist(vertices[-1], curve[0]):
        vertices = vertices[::-1]
    if dist(vertices[0], curve[0]) > TOL or dist(vertices[-1], curve[-1]) > TOL:
        fail(f"{name}: polyline ends {vertices[0]}, {vertices[-1]} are not the clothoid's ends "
             f"{curve[0]}, {curve[-1]}")
        return
    index = []  # the curve point nearest to each vertex
    k = 0
    for v in vertices:
        while k + 1 < len(curve) and dist(curve[k + 1], v) <= dist(curve[k], v):
            k += 1
        index.append(k)
    worst_vertex = max(min(seg_dist(v, curve[j], curve[j + 1])
                           for j in range(max(0, k - 1), min(len(curve) - 1, k + 1)))
                       for v, k in zip(vertices, index))
    # A curve point near a vertex may lie just beyond the chord's end: take the nearer chord.
    last = len(vertices) - 2
    worst_chord = max(min(seg_dist(curve[j], vertices[m], vertices[m + 1])
                          for m in range(max(0, i - 1), min(last, i + 1) + 1))
                      for i in range(len(vertices) - 1)
                      for j in range(index[i], index[i + 1] + 1))
    if worst_vertex > TOL:
        fail(f"{name}: a vertex lies {worst_vertex * 1000:.3f} mm off the clothoid")
    if worst_chord > TOL:
        fail(f"{name}: chord error {worst_chord * 1000:.3f} mm")
    if len(vertices) < 3:
        fail(f"{name}: only {len(vertices)} vertices")


def check_plan(msp, plan):
    p1, w, p2 = plan["P1"], plan["W"], plan["P2"]
    pts = plan["points"]
    cross = (w[0] - p1[0]) * (p2[1] - w[1]) - (w[1] - p1[1]) * (p2[0] - w[0])
    left = cross > 0  # the road turns counter-clockwise

    arcs = [e for e in msp.query("ARC") if e.dxf.layer == plan["layer"]]
    if len(arcs) != 1:
        fail(f"plan: {len(arcs)} ARCs on {plan['layer']}, expected 1")
    else:
        arc = arcs[0].dxf
        c, r = (arc.center.x, arc.center.y), arc.radius
        first, last = (pts["PŁK"], pts["KŁK"]) if left else (pts["KŁK"], pts["PŁK"])
        sweep = (arc.end_angle - arc.start_angle) % 360
        for label, got, want in (("start", arc_point(c, r, arc.start_angle), first),
                                 ("end", arc_point(c, r, arc.end_angle), last),
                                 ("middle", arc_point(c, r, arc.start_angle + sweep / 2),
                                  pts["ŚŁK"])):
            if dist(got, want) > TOL:
                fail(f"plan: ARC {label} {got} is {dist(got, want) * 1000:.3f} mm from {want}")
        if abs(r - plan["R"]) > TOL:
            fail(f"plan: ARC radius {r} instead of {plan['R']}")

    polylines = [[(v.dxf.location.x, v.dxf.location.y) for v in e.vertices]
                 for e in msp.query("POLYLINE") if e.dxf.layer == plan["layer"]]
    plain = "PK1" not in pts  # a plain arc
    clothoids = () if plain else (
        ("clothoid 1", pts["PK1"], w, plan["A1"], pts["PŁK"], 1 if left else -1),
        ("clothoid 2", pts["KK2"], w, plan["A2"], pts["KŁK"], -1 if left else 1))
    if plain and polylines:
        fail(f"plan: {len(polylines)} polylines on the axis of a plain arc")
    for name, start, toward, a_param, end, bend in clothoids:
        heading = math.atan2(toward[1] - start[1], toward[0] - start[0])
        curve = clothoid(start, heading, a_param, a_param * a_param / plan["R"], bend)
        if dist(curve[-1], end) > TOL:
            fail(f"{name}: integrated end {curve[-1]} is {dist(curve[-1], end) * 1000:.3f} mm "
                 f"from {end}")
        mine = [p for p in polylines if min(dist(p[0], start), dist(p[-1], start)) <= TOL]
        if len(mine) != 1:
            fail(f"{name}: {len(mine)} polylines start at {start}")
        else:
            check_polyline_on_curve(name, mine[0], curve)

    def has_line(layer, a, b):
        return any(min(dist(s, a) + dist(t, b), dist(s, b) + dist(t, a)) <= 2 * TOL
                   for s, t in (((e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y))
                                for e in msp.query("LINE") if e.dxf.layer == layer))

    for a, b in ((p1, pts["PŁK" if plain else "PK1"]), (pts["KŁK" if plain else "KK2"], p2)):
        if not has_line(plan["layer"], a, b):
            fail(f"plan: no straight LINE of the axis from {a} to {b}")
    for a, b in ((p1, w), (w, p2)):
        if not has_line(plan["tangent_layer"], a, b):
            fail(f"plan: no tangent LINE from {a} to {b}")


def axis_pieces(msp, layer):
    # The axis as segments: its LINEs, its POLYLINEs' chords and its ARC (kept exact).
    segments, arcs = [], []
    for e in msp.query("LINE"):
        if e.dxf.layer == layer:
            segments.append(((e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y)))
    for e in msp.query("POLYLINE"):
        if e.dxf.layer == layer:
            pts = [(v.dxf.location.x, v.dxf.location.y) for v in e.vertices]
            segments.extend(zip(pts, pts[1:]))
    for e in msp.query("ARC"):
        if e.dxf.layer == layer:
            arcs.append(e)
    return segments, arcs


def arc_dist(p, arc):
    c = (arc.dxf.center.x, arc.dxf.center.y)
    a = math.degrees(math.atan2(p[1] - c[1], p[0] - c[0])) % 360
    s, e = arc.dxf.start_angle % 360, arc.dxf.end_angle % 360
    inside = (s <= a <= e) if s <= e else (a >= s or a <= e)
    if inside:
        return abs(dist(p, c) - arc.dxf.radius)
    return min(dist(p, arc_point(c, arc.dxf.radius, s)), dist(p, arc_point(c, arc.dxf.radius, e)))


def check_grid(msp, grid):
    g, arm = grid["spacing"], grid["arm"]
    lines = [e for e in msp.query("LINE") if e.dxf.layer == grid["layer"]]
    for e in lines:
        a, b = (e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y)
        m = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
        off = max(abs(m[0] - g * round(m[0] / g)), abs(m[1] - g * round(m[1] / g)))
        if off > 1e-6 or abs(dist(a, b) - 2 * arm) > 1e-6:
            fail(f"grid: line {a}-{b} is no arm of a cross on {g} m multiples")
            return


def check_curbs(msp, c):
    segments, arcs = axis_pieces(msp, c["axis_layer"])

    def to_axis(p):
        d = min((seg_dist(p, a, b) for a, b in segments), default=math.inf)
        return min([d] + [arc_dist(p, arc) for arc in arcs])

    h, w = c["half_width"], c["widening"]
    curbs = [e for e in msp.query("POLYLINE") if e.dxf.layer == c["layer"]]
    if len(curbs) != 2:
        fail(f"curbs: {len(curbs)} polylines, expected 2")
        return
    sides = []
    for k, e in enumerate(curbs):
        pts = [(v.dxf.location.x, v.dxf.location.y) for v in e.vertices]
        worst = max((max(h - to_axis(p), to_axis(p) - (h + w)) for p in pts), default=math.inf)
        if worst > TOL:
            fail(f"curb {k}: a vertex lies {worst:.4f} m outside [{h}, {h + w}] from the axis")
        for name, end in (("P1", pts[0]), ("P2", pts[-1])):
            if abs(dist(end, c[name]) - h) > TOL:
                fail(f"curb {k}: end {end} is {dist(end, c[name]):.4f} m from {name}, expected {h}")
        at_slk = min(seg_dist(c["SLK"], a, b) for a, b in zip(pts, pts[1:]))
        if abs(at_slk - (h + w)) > TOL:
            fail(f"curb {k}: passes ŚŁK at {at_slk:.4f} m, expected {h + w}")
        sides.append(pts[0])
    if len(sides) == 2 and abs(dist(sides[0], sides[1]) - 2 * h) > TOL:
        fail(f"curbs: their starts lie {dist(sides[0], sides[1]):.4f} m apart, expected {2 * h}")


def main():
    path, expectations = sys.argv[1], json.load(open(sys.argv[2], encoding="utf-8"))
    doc = ezdxf.readfile(path)
    if doc.dxfversion != "AC1009":
        fail(f"version {doc.dxfversion}")
    if doc.encoding.lower() not in ("cp1250", "windows-1250"):
        fail(f"encoding {doc.encoding}")
    auditor = doc.audit()
    for error in auditor.errors:
        fail(f"audit error: {error.message}")
    for fix in auditor.fixes:
        fail(f"audit had to fix: {fix.message}")
    msp = doc.modelspace()

    for name, colour in expectations.get("layers", {}).items():
        if name not in doc.layers:
            fail(f"layer {name} missing")
        elif doc.layers.get(name).color != colour:
            fail(f"layer {name} has colour {doc.layers.get(name).color}, expected {colour}")
    texts = [e.dxf.text for e in msp.query("TEXT")]
    for text in expectations.get("texts", []):
        if text not in texts:
            fail(f"text {text!r} missing; texts: {texts!r}")
    for kind, n in expectations.get("counts", {}).items():
        got = len(msp.query(kind))
        if got != n:
            fail(f"{got} {kind} entities, expected {n}")
    for want in expectations.get("arcs", []):
        if not any(dist((e.dxf.center.x, e.dxf.center.y), want["centre"]) <= TOL
                   and abs(e.dxf.radius - want["radius"]) <= TOL
                   and abs(e.dxf.start_angle - want["start"]) <= 1e-9
                   and abs(e.dxf.end_angle - want["end"]) <= 1e-9 for e in msp.query("ARC")):
            fail(f"no ARC {want}")
    for want in expectations.get("circles", []):
        if not any(dist((e.dxf.center.x, e.dxf.center.y), want["centre"]) <= TOL
                   and abs(e.dxf.radius - want["radius"]) <= TOL for e in msp.query("CIRCLE")):
            fail(f"no CIRCLE {want}")
    for want in expectations.get("lines", []):
        a, b = want["a"], want["b"]
        if not any(e.dxf.layer == want["layer"]
                   and min(dist((e.dxf.start.x, e.dxf.start.y), a)
                           + dist((e.dxf.end.x, e.dxf.end.y), b),
                           dist((e.dxf.start.x, e.dxf.start.y), b)
                           + dist((e.dxf.end.x, e.dxf.end.y), a)) <= 2 * TOL
                   for e in msp.query("LINE")):
            fail(f"no LINE {want}")
    if "extents" in expectations:
        for var, want in zip(("$EXTMIN", "$EXTMAX"), expectations["extents"]):
            got = doc.header.get(var, (math.nan, math.nan))
            if not dist(got, want) <= TOL:
                fail(f"{var} {got}, expected {want}")
    if "plan" in expectations:
        check_plan(msp, expectations["plan"])
    for key, n in expectations.get("min_counts", {}).items():
        layer, kind = key.split(":")
        got = sum(1 for e in msp.query(kind) if e.dxf.layer == layer)
        if got < n:
            fail(f"{got} {kind} entities on {layer}, expected at least {n}")
    if "grid" in expectations:
        check_grid(msp, expectations["grid"])
    if "curbs" in expectations:
        check_curbs(msp, expectations["curbs"])

    for message in failures:
        print(message)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
