#!/usr/bin/python3
# Measures a PDF page with pdfminer and checks it against the expectations of a JSON file.
#
# Usage: check_pdf.py plan.pdf expectations.json
# Expectations (every key optional):
#   "page_mm":  [width, height]        the page size, ±0.5 mm
#   "segments": [[dx, dy], ...]        straight strokes that must exist, as their run across
#                                       and up the page in mm (either direction), ±0.1 mm
#   "texts":    [text, ...]            texts that must be extracted from the page
# Prints every failure and exits with 1 when there is one.
import json
import math
import sys

from pdfminer.high_level import extract_pages, extract_text
from pdfminer.layout import LTCurve, LTLine

MM = 25.4 / 72  # mm per PDF point
TOL = 0.1

pdf_path, json_path = sys.argv[1], sys.argv[2]
expect = json.load(open(json_path, encoding="utf-8"))
failures = []

pages = list(extract_pages(pdf_path))
if len(pages) != 1:
    failures.append("pages: %d, expected 1" % len(pages))
page = pages[0]

if "page_mm" in expect:
    w, h = page.width * MM, page.height * MM
    ew, eh = expect["page_mm"]
    if abs(w - ew) > 0.5 or abs(h - eh) > 0.5:
        failures.append("page %.1f x %.1f mm, expected %.1f x %.1f" % (w, h, ew, eh))


def strokes(container):
    for item in container:
        if isinstance(item, (LTLine, LTCurve)):
            pts = item.pts
            for a, b in zip(pts, pts[1:]):
                yield ((b[0] - a[0]) * MM, (b[1] - a[1]) * MM)
        elif hasattr(item, "__iter__"):
            yield from strokes(item)


runs = list(strokes(page))
for dx, dy in expect.get("segments", []):
    best = min((math.hypot(rx - dx, ry - dy) for rx, ry in runs), default=math.inf)
    best = min(best, min((math.hypot(rx + dx, ry + dy) for rx, ry in runs), default=math.inf))
    if best > TOL:
        failures.append("no stroke of %.3f x %.3f mm (length %.3f): nearest off by %.3f mm"
                        % (dx, dy, math.hypot(dx, dy), best))

# Words come out separated by spaces or tabs: any run of white space counts as one space.
text = " ".join(extract_text(pdf_path).split())
missing = [t for t in expect.get("texts", []) if " ".join(t.split()) not in text]
for t in missing:
    failures.append("text missing: %r" % t)
if missing:
    failures.append("the page's text: %r" % text)

for f in failures:
    print(f)
sys.exit(1 if failures else 0)
