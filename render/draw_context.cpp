// Pen moves and lines between plan points, kept on their course however far their ends lie.
#include "render/draw_context.h"

#include <cmath>

#include "render/pixel.h"

namespace vz {

namespace {

// Beyond the paint box a cut line still reaches this far, past the back ends' guard bands.
constexpr Pixel kCutMargin = 1024;

// Whether a coordinate of p stands at the pixel limit, where it may have been saturated.
bool AtLimit(const PixelPoint& p) {
    return p.x == kPixelLimit || p.x == -kPixelLimit || p.y == kPixelLimit || p.y == -kPixelLimit;
}

bool Same(const PixelPoint& a, const PixelPoint& b) {
    return a.x == b.x && a.y == b.y;
}

} // namespace

void DrawContext::MoveTo(float u, float v) const {
    const PixelPoint at{map.PlanUToScreenX(u), map.PlanVToScreenY(v)};
    canvas.MoveTo(at);
    pen = {u, v, at};
}

void DrawContext::LineTo(float u, float v) const {
    const PixelPoint to{map.PlanUToScreenX(u), map.PlanVToScreenY(v)};
    const PlanPen last = pen;
    pen = {u, v, to};
    const PixelPoint at = canvas.PenPosition();
    // A line between pixels short of the limit, or from a position the canvas does not keep
    // or that came from NaN, is drawn as it is.
    if ((!AtLimit(to) && !AtLimit(at)) || at.x == kNoPixel || at.y == kNoPixel) {
        canvas.LineTo(to);
        return;
    }
    // The start in plan coordinates: the last point drawn through this context when the
    // canvas still stands there, else the pixel the canvas stands at unless it is saturated.
    long double su = 0, sv = 0;
    if (Same(at, last.pixel)) {
        su = last.u;
        sv = last.v;
    } else if (!AtLimit(at)) {
        su = map.ColumnToPlanU(at.x);
        sv = map.RowToPlanV(at.y);
    } else {
        canvas.LineTo(to);
        return;
    }
    // NaN and infinities keep the plain line: the back ends skip or saturate them.
    if (!(std::isfinite(su) && std::isfinite(sv) && std::isfinite(u) && std::isfinite(v))) {
        canvas.LineTo(to);
        return;
    }
    PixelPoint a = at, b = to;
    if (map.VisibleSpan(su, sv, u, v, kCutMargin, a, b)) {
        if (!Same(a, at)) canvas.MoveTo(a);
        canvas.LineTo(b);
    }
    if (!Same(canvas.PenPosition(), to)) canvas.MoveTo(to);
}

} // namespace vz
