// The view transform between plan coordinates and pixels of the paint box, and the design's
// extents.
#include "render/view_transform.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "render/pixel.h"

namespace vz {

Pixel ScreenMap::Map(double half, float value, float centre, bool down) const {
    // The double way: the difference of two floats, times 1000/scale rounded once, plus the
    // half size; each of its three roundings and the extended way's own keep it within
    // 2^-51·(|q| + |x|) of the exact value. Where x lies farther than 2^-49·(|q| + |x|) from
    // every whole number, both ways truncate to the same pixel (truncation is constant
    // between two whole numbers); nearer, and for anything unusual, the extended way decides.
    const double q = (static_cast<double>(value) - centre) * pixelsPerMetre_;
    const double x = half + (down ? -q : q);
    if (std::fabs(x) < 0x1p51) {
        // The truncation and the distance to it, both exact: |x − t| < 1.
        const auto t = static_cast<Pixel>(x);
        const double fraction = std::fabs(x - static_cast<double>(t));
        const double margin = (std::fabs(q) + std::fabs(x)) * 0x1p-49;
        if (fraction > margin && 1.0 - fraction > margin) return t;
    }
    const long double offset = (static_cast<long double>(value) - centre) * 1000.0L / view_.scale;
    const long double h = half;
    return TruncToPixel(down ? h - offset : h + offset);
}

Pixel ScreenMap::PlanUToScreenX(float u) const {
    return Map(width_ * 0.5, u, view_.centreU, false);
}

Pixel ScreenMap::PlanVToScreenY(float v) const {
    return Map(height_ * 0.5, v, view_.centreV, true);
}

float ScreenMap::ScreenXToPlanU(long long column) const {
    long double u = (static_cast<long double>(column) - static_cast<long double>(width_) * 0.5L) *
                        view_.scale / 1000.0L +
                    view_.centreU;
    return static_cast<float>(u);
}

float ScreenMap::ScreenYToPlanV(long long heightAboveBottom) const {
    long double v =
        (static_cast<long double>(heightAboveBottom) - static_cast<long double>(height_) * 0.5L) *
            view_.scale / 1000.0L +
        view_.centreV;
    return static_cast<float>(v);
}

long double ScreenMap::ColumnToPlanU(Pixel column) const {
    return view_.centreU +
           (static_cast<long double>(column) - width_ * 0.5L) * view_.scale / 1000.0L;
}

long double ScreenMap::RowToPlanV(Pixel row) const {
    return view_.centreV + (height_ * 0.5L - static_cast<long double>(row)) * view_.scale / 1000.0L;
}

bool ScreenMap::VisibleSpan(long double au, long double av, long double bu, long double bv,
                            Pixel margin, PixelPoint& from, PixelPoint& to) const {
    using Ext = long double;
    const bool alongU = std::fabs(bu - au) >= std::fabs(bv - av);
    // The line as minor = q + s·major along its longer extent (|s| ≤ 1). The intercept comes
    // from the ends' cross product, q = (a₂·b₁ − b₂·a₁) / (b₁ − a₁): for 32-bit ends the
    // products are exact, so a line through the view keeps its place however far its ends.
    const Ext a1 = alongU ? au : av, b1 = alongU ? bu : bv;
    const Ext a2 = alongU ? av : au, b2 = alongU ? bv : bu;
    const Ext d1 = b1 - a1;
    if (d1 == 0) return false; // one point: no line
    const Ext s = (b2 - a2) / d1;
    const Ext q = (a2 * b1 - b2 * a1) / d1;
    // The major coordinate within reach: pixels −margin … size + margin of the paint box.
    const Ext k = 1000.0L / view_.scale; // pixels per metre
    const Ext centre = alongU ? view_.centreU : view_.centreV;
    const Ext reach = ((alongU ? width_ : height_) * 0.5L + margin) / k;
    const Ext lo = centre - reach, hi = centre + reach;
    if ((a1 < lo && b1 < lo) || (a1 > hi && b1 > hi)) return false;
    const auto pixelAt = [&](Ext major) {
        const Ext minor = q + s * major;
        const Ext u = alongU ? major : minor, v = alongU ? minor : major;
        return PixelPoint{TruncToPixel(width_ * 0.5L + (u - view_.centreU) * k),
                          TruncToPixel(height_ * 0.5L - (v - view_.centreV) * k)};
    };
    if (a1 < lo || a1 > hi) from = pixelAt(std::clamp(a1, lo, hi));
    if (b1 < lo || b1 > hi) to = pixelAt(std::clamp(b1, lo, hi));
    return true;
}

ViewTransform WithScale(ViewTransform view, long double scale) {
    const float s = static_cast<float>(scale);
    if (std::isnormal(s) && s > 0) view.scale = s;
    return view;
}

ViewTransform ZoomedIn(const ViewTransform& view, long double factor) {
    return WithScale(view, static_cast<long double>(view.scale) * factor);
}

ViewTransform ZoomedOut(const ViewTransform& view, long double factor) {
    return WithScale(view, static_cast<long double>(view.scale) / factor);
}

ViewTransform PannedView(const ViewTransform& view, float dragCentreU, float dragCentreV,
                         ScreenSpot press, ScreenSpot mouse) {
    const long double s = view.scale;
    ViewTransform panned = view;
    panned.centreU = static_cast<float>(dragCentreU + (press.column - mouse.column) * s / 1000);
    panned.centreV = static_cast<float>(dragCentreV + (press.up - mouse.up) * s / 1000);
    return panned;
}

ViewTransform WindowZoomView(const ScreenMap& map, ScreenSpot press, ScreenSpot release) {
    // (c0, r0) the lower-left and (c1, r1) the upper-right corner, in columns and heights.
    int c0 = press.column, r0 = press.up, c1 = release.column, r1 = release.up;
    if (r1 < r0) std::swap(r0, r1);
    if (c1 < c0) std::swap(c0, c1);
    if (c1 - c0 < 50) {
        c1 = c0;
        c0 = c0 - 25;
    }
    if (r1 - r0 < 50) {
        r1 = r0;
        r0 = r0 - 25;
    }
    const float u0 = map.ScreenXToPlanU(c0), u1 = map.ScreenXToPlanU(c1);
    const float v0 = map.ScreenYToPlanV(r0), v1 = map.ScreenYToPlanV(r1);
    const long double s = map.View().scale;
    const float mw = static_cast<float>((c1 - c0) * s / 1000);
    const float mh = static_cast<float>((r1 - r0) * s / 1000);
    ViewTransform zoomed = map.View();
    zoomed.centreU = static_cast<float>(u0 + (static_cast<long double>(u1) - u0) * 0.5L);
    zoomed.centreV = static_cast<float>(v0 - (static_cast<long double>(v0) - v1) * 0.5L);
    if (mw > mh) return WithScale(zoomed, mw);
    return WithScale(zoomed, static_cast<long double>(mh) * map.Width() / map.Height());
}

ViewTransform FitView(const ViewTransform& view, const PlanExtents& e, int width, int height) {
    ViewTransform fitted = view;
    fitted.centreU =
        static_cast<float>(e.minU + (static_cast<long double>(e.maxU) - e.minU) * 0.5L);
    fitted.centreV =
        static_cast<float>(e.minV + (static_cast<long double>(e.maxV) - e.minV) * 0.5L);
    const int w = std::max(width - 50, 1), h = std::max(height - 50, 1);
    const float a = static_cast<float>((static_cast<long double>(e.maxU) - e.minU) * 1000 / w);
    const float b = static_cast<float>((static_cast<long double>(e.maxV) - e.minV) * 1000 / h);
    return WithScale(fitted, a > b ? a : b);
}

PlanExtents ComputeExtents(const PlanPoint (&gridPoints)[3], const PlanPoint& arcCentre) {
    const float us[4] = {static_cast<float>(gridPoints[0].u), static_cast<float>(gridPoints[1].u),
                         static_cast<float>(gridPoints[2].u), static_cast<float>(arcCentre.u)};
    const float vs[4] = {static_cast<float>(gridPoints[0].v), static_cast<float>(gridPoints[1].v),
                         static_cast<float>(gridPoints[2].v), static_cast<float>(arcCentre.v)};
    PlanExtents e{us[0], vs[0], us[0], vs[0]};
    for (int k = 1; k < 4; ++k) {
        if (us[k] > e.maxU) e.maxU = us[k];
        if (vs[k] > e.maxV) e.maxV = vs[k];
        if (us[k] < e.minU) e.minU = us[k];
        if (vs[k] < e.minV) e.minV = vs[k];
    }
    return e;
}

void IncludeInExtents(PlanExtents& e, const PlanPoint& p) {
    const float u = static_cast<float>(p.u), v = static_cast<float>(p.v);
    if (u > e.maxU) e.maxU = u;
    if (v > e.maxV) e.maxV = v;
    if (u < e.minU) e.minU = u;
    if (v < e.minV) e.minV = v;
}

} // namespace vz
