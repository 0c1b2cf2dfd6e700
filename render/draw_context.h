// What every plan layer draws with: the canvas, the view mapping, the stroke font, the separator.
#pragma once

#include "render/canvas.h"
#include "render/stroke_font.h"
#include "render/view_transform.h"

namespace vz {

struct DrawContext {
    Canvas& canvas;         // PlanBitmap, or a recording canvas in tests
    ScreenMap map;          // plan → pixels for the paint box's current size
    const GlyphTable& glyphs; // the stroke font
    char sep;               // the locale's decimal separator for every printed number

    // A plan point rounded to 32 bits and mapped to pixels.
    PixelPoint ToScreen(const PlanPoint& p) const { return map.ToScreen(p); }
    void MoveTo(const PlanPoint& p) const { canvas.MoveTo(map.ToScreen(p)); }
    void LineTo(const PlanPoint& p) const { canvas.LineTo(map.ToScreen(p)); }
};

} // namespace vz
