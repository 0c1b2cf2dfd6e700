// The view transform between plan coordinates and pixels of the paint box, and the design's
// extents.
#pragma once

#include "geometry/plane.h"
#include "render/canvas.h"

namespace vz {

// What the paint box shows: `scale` metres of the plan per 1000 pixels (positive) and the
// plan point at the middle of the paint box.
struct ViewTransform {
    float scale = 500;
    float centreU = 0;
    float centreV = 0;
};

// Bounding box of the three design points and the arc centre.
struct PlanExtents {
    float maxU = 0;
    float maxV = 0;
    float minU = 0;
    float minV = 0;
};

// The mapping for a paint box of W × H pixels. Plan coordinates are taken as 32-bit
// floats (64-bit ones are rounded first); the arithmetic runs in extended precision and a
// pixel is truncated toward zero, safely for any value.
class ScreenMap {
  public:
    ScreenMap(const ViewTransform& view, int width, int height)
        : view_(view), width_(width), height_(height),
          pixelsPerMetre_(1000.0 / static_cast<double>(view.scale)) {}

    // column = trunc(W·0.5 + (u − centreU)·1000/scale)
    Pixel PlanUToScreenX(float u) const;
    // row = trunc(H·0.5 − (v − centreV)·1000/scale)
    Pixel PlanVToScreenY(float v) const;
    // u = (c − W·0.5)·scale/1000 + centreU
    float ScreenXToPlanU(long long column) const;
    // v = (h − H·0.5)·scale/1000 + centreV, with h the height above the bottom edge
    float ScreenYToPlanV(long long heightAboveBottom) const;

    // The part of the line from a to b (plan points, extended) whose pixels lie within
    // `margin` of the paint box, in the line's direction: true and its end pixels in `from`
    // and `to` when there is one. An end within reach keeps the pixel passed in for it; an
    // end cut off is computed from the line's intercept form, which keeps a line through
    // the view exact when its ends lie 1e30 m away. Every value must be finite.
    bool VisibleSpan(long double au, long double av, long double bu, long double bv, Pixel margin,
                     PixelPoint& from, PixelPoint& to) const;
    // The plan point of a pixel's corner, unrounded: the inverse of the two mappings.
    long double ColumnToPlanU(Pixel column) const;
    long double RowToPlanV(Pixel row) const;

    // A plan point rounded to 32 bits and mapped.
    PixelPoint ToScreen(const PlanPoint& p) const {
        return {PlanUToScreenX(static_cast<float>(p.u)), PlanVToScreenY(static_cast<float>(p.v))};
    }
    PixelPoint ToScreen(double u, double v) const { return ToScreen(PlanPoint{u, v}); }

    const ViewTransform& View() const { return view_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    // trunc(half + offset·1000/scale) taken in doubles when that is certain to be the
    // extended result's pixel, otherwise in extended precision.
    // `half` is W·0.5 or H·0.5, exact in a double.
    Pixel Map(double half, float value, float centre, bool down) const;

    ViewTransform view_;
    int width_;
    int height_;
    double pixelsPerMetre_; // 1000/scale, rounded to a double
};

// A pixel of the paint box as navigation counts it: the column and the height above the
// bottom edge (H − row), which grows with plan v.
struct ScreenSpot {
    int column = 0;
    int up = 0;
};

// Navigation on the view. Each function returns the new view; a scale that cannot map the
// plan as a 32-bit float (zero, negative, denormal, infinite, NaN) is refused and the old
// one kept. Intermediates are extended, the stored values 32-bit.

// Zoom steps of the pop-up menu ("Powiększ", "Pomniejsz") and of the wheel.
constexpr long double kMenuZoomFactor = 0.7L;
constexpr long double kWheelZoomFactor = 0.9L;

// The view with `scale` when that can still map the plan, otherwise unchanged.
ViewTransform WithScale(ViewTransform view, long double scale);
// scale × factor (in) or scale / factor (out); the centre stays.
ViewTransform ZoomedIn(const ViewTransform& view, long double factor);
ViewTransform ZoomedOut(const ViewTransform& view, long double factor);

// The view of a hand drag pressed at `press` with the centre then at `dragCentre`: the plan
// point under the press follows the mouse at the current scale,
//   centreU = dragCentreU + (press.column − mouse.column)·scale/1000,
//   centreV = dragCentreV + (press.up − mouse.up)·scale/1000.
ViewTransform PannedView(const ViewTransform& view, float dragCentreU, float dragCentreV,
                         ScreenSpot press, ScreenSpot mouse);

// The view showing the rectangle between two pixels of `map`. A side under 50 px becomes
// the 25 px band ending at its left (lower) edge. The centre goes to the rectangle's middle;
// the scale makes the rectangle 1000 px wide when it is wider than high (mw, metres), else
// 1000·H/W px high (mh·W/H).
ViewTransform WindowZoomView(const ScreenMap& map, ScreenSpot press, ScreenSpot release);

// The view of the whole design: the centre at the middle of the extents, the scale fitting
// them into a W × H paint box with 25 px to spare on each side in the limiting direction
// (a box of 50 px or less counts as 1 px across).
ViewTransform FitView(const ViewTransform& view, const PlanExtents& extents, int width, int height);

// Extents of the three grid points (u, v of rows 1 to 3) and the arc centre: each bound
// starts at row 1 and takes a later value only when it is strictly beyond.
PlanExtents ComputeExtents(const PlanPoint (&gridPoints)[3], const PlanPoint& arcCentre);

// Widens `e` to hold `p` (rounded to 32 bits as ComputeExtents takes its points).
void IncludeInExtents(PlanExtents& e, const PlanPoint& p);

} // namespace vz
