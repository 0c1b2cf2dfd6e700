// A canvas that hands every operation to two others: the real bitmap and an observer.
#pragma once

#include "render/canvas.h"

namespace vz {

class TeeCanvas final : public Canvas {
  public:
    // Both canvases are held by reference and not owned, so each must outlive the tee.
    TeeCanvas(Canvas& first, Canvas& second) : a_(first), b_(second) {}

    // Size and pen position are read from the first canvas alone; the second gets the same calls
    // in the same order.
    int Width() const override { return a_.Width(); }
    int Height() const override { return a_.Height(); }
    void SetPenColour(Colour c) override { a_.SetPenColour(c), b_.SetPenColour(c); }
    void SetBrushColour(Colour c) override { a_.SetBrushColour(c), b_.SetBrushColour(c); }
    void ClearBrush() override { a_.ClearBrush(), b_.ClearBrush(); }
    // The comma operator sequences the calls, so the first canvas always receives each operation
    // before the second.
    void MoveTo(Pixel x, Pixel y) override { a_.MoveTo(x, y), b_.MoveTo(x, y); }
    void LineTo(Pixel x, Pixel y) override { a_.LineTo(x, y), b_.LineTo(x, y); }
    void PolylineTo(const PixelPoint* pts, std::size_t n) override {
        a_.PolylineTo(pts, n), b_.PolylineTo(pts, n);
    }
    void PolylineToPixels(const std::int32_t* xs, const std::int32_t* ys, std::size_t n) override {
        a_.PolylineToPixels(xs, ys, n), b_.PolylineToPixels(xs, ys, n);
    }
    void Rectangle(Pixel x1, Pixel y1, Pixel x2, Pixel y2) override {
        a_.Rectangle(x1, y1, x2, y2), b_.Rectangle(x1, y1, x2, y2);
    }
    void Polygon4(const PixelPoint (&pts)[4]) override { a_.Polygon4(pts), b_.Polygon4(pts); }
    void TextOut(Pixel x, Pixel y, std::string_view utf8) override {
        a_.TextOut(x, y, utf8), b_.TextOut(x, y, utf8);
    }
    PixelPoint PenPosition() const override { return a_.PenPosition(); }
    // True if either canvas needs it, so DrawVectorText drops its quick turn and pixel shortcuts
    // whenever the observer asks for every point computed the long way.
    bool ComputesEveryPointExactly() const override {
        return a_.ComputesEveryPointExactly() || b_.ComputesEveryPointExactly();
    }
    using Canvas::LineTo;
    using Canvas::MoveTo;

  private:
    Canvas& a_;
    Canvas& b_;
};

} // namespace vz
