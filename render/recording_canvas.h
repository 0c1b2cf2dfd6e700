// A canvas that records every drawing operation, so tests can compare what a layer drew.
#pragma once

#include <string>
#include <vector>

#include "render/canvas.h"

namespace vz {

struct CanvasOp {
    enum class Kind {
        PenColour,
        BrushColour,
        ClearBrush,
        MoveTo,
        LineTo,
        Rectangle,
        Polygon,
        Text
    };
    Kind kind = Kind::MoveTo;
    Colour colour = 0;
    Pixel x = 0, y = 0, x2 = 0, y2 = 0;
    PixelPoint pts[4] = {};
    std::string text;
};

struct Segment {
    PixelPoint a, b;
    Colour colour;
};

class RecordingCanvas final : public Canvas {
  public:
    RecordingCanvas(int width = 781, int height = 908) : width_(width), height_(height) {}

    int Width() const override { return width_; }
    int Height() const override { return height_; }

    void SetPenColour(Colour c) override;
    void SetBrushColour(Colour c) override;
    void ClearBrush() override;
    void MoveTo(Pixel x, Pixel y) override;
    void LineTo(Pixel x, Pixel y) override;
    void Rectangle(Pixel x1, Pixel y1, Pixel x2, Pixel y2) override;
    void Polygon4(const PixelPoint (&pts)[4]) override;
    void TextOut(Pixel x, Pixel y, std::string_view utf8) override;
    using Canvas::LineTo;
    using Canvas::MoveTo;

    const std::vector<CanvasOp>& Ops() const { return ops_; }
    // One line per operation: "pen 255", "brush 0", "clearbrush", "move 1 2",
    // "line 3 4", "rect 0 0 10 10", "poly x0 y0 x1 y1 x2 y2 x3 y3", "text 10 10 ŁUK".
    std::vector<std::string> Log() const;
    // Every LineTo as a segment from the pen position before it, with the pen colour.
    std::vector<Segment> Segments() const;
    // The texts written with TextOut, in order.
    std::vector<std::string> Texts() const;
    void Clear() { ops_.clear(); }

    Colour PenColour() const { return pen_; }
    PixelPoint PenPosition() const override { return pos_; }

  private:
    int width_, height_;
    Colour pen_ = 0;
    PixelPoint pos_{};
    std::vector<CanvasOp> ops_;
};

} // namespace vz
