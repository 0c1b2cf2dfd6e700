#!/usr/bin/python3
# Reads a series of plan sheets with pdfminer and checks it against a JSON file of expectations.
#
# Usage: check_sheets.py series.pdf expectations.json
# Expectations:
#   "scale":      n of 1:n
#   "probe_m":    length of the east-running command lines the design holds (m): one whole
#                 line on every sheet measures probe_m * 1000 / n mm, +-0.1 mm
#   "label_rgb":  [[r, g, b], ...] colours of the labels (0..1)
#   "match_rgb":  [r, g, b] colour of the match lines
#   "series":     true: page 1 is the overview and the rest are sheets; false: one sheet
#   "page_mm":    [width, height] of every page, +-0.5 mm (optional)
# The plan area is the page's frame (its largest rectangle) above the line of the title strip.
# The survey coordinates written at the top right and bottom left corners of the plan area
# ("X=… Y=…") give each page's mapping to the plan; texts are measured as the boxes of their
# glyphs, turned with the text. Prints every failure and exits with 1 when there is one.
import json
import math
import re
import sys

from pdfminer.converter import PDFPageAggregator
from pdfminer.layout import LAParams, LTCurve, LTLine, LTRect, LTTextLine
from pdfminer.pdfinterp import PDFPageInterpreter, PDFResourceManager
from pdfminer.pdfpage import PDFPage

MM = 25.4 / 72  # mm per PDF point
failures = []


class Glyphs(PDFPageAggregator):
    """Keeps every glyph with its own turned box, origin, advance and fill colour."""

    def begin_page(self, page, ctm):
        super().begin_page(page, ctm)
        self.glyphs = []

    def render_char(self, matrix, font, fontsize, scaling, rise, cid, ncs, graphicstate):
        adv = super().render_char(matrix, font, fontsize, scaling, rise, cid, ncs, graphicstate)
        lo = font.get_descent() * fontsize + rise
        hi = lo + fontsize

        def at(x, y):
            a, b, c, d, e, f = matrix
            return (a * x + c * y + e, b * x + d * y + f)

        try:
            text = font.to_unichr(cid)
        except Exception:
            text = "?"
        self.glyphs.append({
            "text": text,
            "quad": [at(0, lo), at(adv, lo), at(adv, hi), at(0, hi)],
            "origin": at(0, 0),
            "end": at(adv, 0),
            "dir": (matrix[0], matrix[1]),
            "height": math.hypot(matrix[2], matrix[3]) * fontsize,
            "colour": graphicstate.ncolor,
        })
        return adv


def runs_of(glyphs):
    """Glyphs that follow each other along one baseline: one run of text, with its box."""
    runs, cur = [], []
    for g in glyphs:
        if cur:
            p = cur[-1]
            same_dir = abs(p["dir"][0] * g["dir"][1] - p["dir"][1] * g["dir"][0]) < 1e-6 * (
                1 + abs(p["dir"][0]) + abs(p["dir"][1]))
            near = math.dist(p["end"], g["origin"]) < 0.2 * max(p["height"], 1e-9)
            if not (same_dir and near):
                runs.append(cur)
                cur = []
        cur.append(g)
    if cur:
        runs.append(cur)
    out = []
    for r in runs:
        first, last = r[0]["quad"], r[-1]["quad"]
        out.append({"text": "".join(g["text"] for g in r), "quad": [first[0], last[1], last[2],
                    first[3]], "colour": r[0]["colour"], "glyphs": r})
    return out


def overlap(p, q, shrink):
    """Separating axes of two convex quads, each shrunk by `shrink` points."""
    for s in (p, q):
        for i in range(4):
            ex, ey = s[(i + 1) % 4][0] - s[i][0], s[(i + 1) % 4][1] - s[i][1]
            n = (-ey, ex)
            ln = math.hypot(*n) or 1
            pp = [(c[0] * n[0] + c[1] * n[1]) / ln for c in p]
            qq = [(c[0] * n[0] + c[1] * n[1]) / ln for c in q]
            if max(pp) - shrink <= min(qq) + shrink or max(qq) - shrink <= min(pp) + shrink:
                return False
    return True


def strokes(container):
    for item in container:
        if isinstance(item, (LTLine, LTCurve)):
            yield item
        elif hasattr(item, "__iter__"):
            yield from strokes(item)


def text_lines(container):
    for item in container:
        if isinstance(item, LTTextLine):
            yield item
        elif hasattr(item, "__iter__"):
            yield from text_lines(item)


def close(c, rgb, tol=0.01):
    return isinstance(c, (tuple, list)) and len(c) == 3 and all(
        abs(a - b) <= tol for a, b in zip(c, rgb))


pdf_path, json_path = sys.argv[1], sys.argv[2]
expect = json.load(open(json_path, encoding="utf-8"))
scale = expect["scale"]
series = expect.get("series", True)

rsrc = PDFResourceManager()
device = Glyphs(rsrc, laparams=LAParams())
interp = PDFPageInterpreter(rsrc, device)
pages = []
with open(pdf_path, "rb") as f:
    for page in PDFPage.get_pages(f):
        interp.process_page(page)
        layout = device.get_result()
        text = " ".join(" ".join(l.get_text() for l in text_lines(layout)).split())
        pages.append({"layout": layout, "glyphs": device.glyphs, "text": text})
        if "page_mm" in expect:
            w, h = layout.width * MM, layout.height * MM
            ew, eh = expect["page_mm"]
            if abs(w - ew) > 0.5 or abs(h - eh) > 0.5:
                failures.append("page %d: %.1f x %.1f mm, expected %.1f x %.1f"
                                % (len(pages), w, h, ew, eh))

count = len(pages) - 1 if series else 1
sheets = pages[1:] if series else pages
if series:
    missing = [k for k in range(1, count + 1) if "%d/%d" % (k, count) not in pages[0]["text"]]
    if missing:
        failures.append("overview: sheets %s not named" % missing)

NUMBER = r"(-?\d+[.,]\d+)"
matches = []  # (sheet, (u, v), (u, v)) of every match line in plan coordinates
for k, page in enumerate(sheets, start=1):
    where = "sheet %d" % k
    if series and ("arkusz %d/%d" % (k, count)) not in page["text"]:
        failures.append("%s: no number %d/%d" % (where, k, count))
    items = list(strokes(page["layout"]))
    rects = [s for s in items if isinstance(s, LTRect)]
    if not rects:
        failures.append("%s: no frame" % where)
        continue
    frame = max(rects, key=lambda r: r.width * r.height)
    x0, x1, y1 = frame.x0, frame.x1, frame.y1
    strip = [s.y0 for s in items if isinstance(s, LTLine) and abs(s.y0 - s.y1) < 0.01 and
             close(s.stroking_color, (0, 0, 0)) and
             s.width > 0.99 * frame.width and s.y0 > frame.y0 + 1 / MM]
    if len(strip) != 1:
        failures.append("%s: %d title strip lines, expected 1" % (where, len(strip)))
        continue
    y0 = strip[0]
    # A sheet of a series: the page's mapping from the corners' survey coordinates.
    plan = None
    if series:
        corners = []
        for line in text_lines(page["layout"]):
            m = re.search(r"X=" + NUMBER + r"\s*Y=" + NUMBER, line.get_text())
            if m:
                v, u = (float(g.replace(",", ".")) for g in m.groups())
                corners.append(((line.x0 + line.x1) / 2, (line.y0 + line.y1) / 2, u, v))
        if len(corners) != 2:
            failures.append("%s: %d corner coordinates, expected 2" % (where, len(corners)))
            continue
        top, bottom = sorted(corners, key=lambda c: -c[1])
        uL, vB, uR, vT = bottom[2], bottom[3], top[2], top[3]
        across = (uR - uL) * 1000 / scale
        up = (vT - vB) * 1000 / scale
        if abs(across - (x1 - x0) * MM) > 0.1 or abs(up - (y1 - y0) * MM) > 0.1:
            failures.append("%s: the corners span %.3f x %.3f mm of plan, the area is %.3f x %.3f"
                            % (where, across, up, (x1 - x0) * MM, (y1 - y0) * MM))

        def plan(x, y):
            return (uL + (x - x0) * MM * scale / 1000, vB + (y - y0) * MM * scale / 1000)

    # The true scale: a whole command line of probe_m running east.
    if "probe_m" in expect:
        want = expect["probe_m"] * 1000 / scale
        runs_mm = [((b[0] - a[0]) * MM, (b[1] - a[1]) * MM)
                   for s in items for a, b in zip(s.pts, s.pts[1:])]
        best = min((math.hypot(abs(dx) - want, dy) for dx, dy in runs_mm), default=math.inf)
        if best > 0.1:
            failures.append("%s: no line of %.3f mm east (nearest off by %.3f mm)"
                            % (where, want, best))
    for s in items if plan else []:
        if close(s.stroking_color, expect["match_rgb"]) and len(s.pts) >= 2:
            matches.append((k, plan(*s.pts[0]), plan(*s.pts[-1])))

    # Labels inside the frame; no two texts of the plan area overprint each other.
    runs = runs_of(page["glyphs"])
    eps = 0.05 / MM
    for r in runs:
        if not any(close(r["colour"], c) for c in expect["label_rgb"]):
            continue
        for (x, y) in r["quad"]:
            if not (x0 - eps <= x <= x1 + eps and y0 - eps <= y <= y1 + eps):
                failures.append("%s: label %r crosses the frame at (%.1f, %.1f) mm"
                                % (where, r["text"], x * MM, y * MM))
                break
    inside = [r for r in runs if r["text"].strip() and all(
        x0 - eps <= x <= x1 + eps and y0 - eps <= y <= y1 + eps for x, y in r["quad"])]
    for i in range(len(inside)):
        for j in range(i + 1, len(inside)):
            if overlap(inside[i]["quad"], inside[j]["quad"], 0.05 / MM):
                failures.append("%s: %r overprints %r" % (where, inside[i]["text"],
                                                         inside[j]["text"]))

# Every match line lies on a neighbour in the same place of the plan, and names it.
tol = 0.2 * scale / 1000  # 0.2 mm on paper, in metres
for k, a, b in matches:
    partners = [j for j, c, d in matches if j != k and (
        (math.dist(a, c) < tol and math.dist(b, d) < tol) or
        (math.dist(a, d) < tol and math.dist(b, c) < tol))]
    if not partners:
        failures.append("sheet %d: its match line (%.2f, %.2f)-(%.2f, %.2f) is on no other sheet"
                        % (k, a[0], a[1], b[0], b[1]))
    for j in partners:
        if ("Arkusz %d/%d" % (j, count)) not in sheets[k - 1]["text"]:
            failures.append("sheet %d: its match line with sheet %d does not name it" % (k, j))
if series and count > 1 and not matches:
    failures.append("no match lines")

for f in failures:
    print(f)
sys.exit(1 if failures else 0)
