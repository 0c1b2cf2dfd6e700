// A vector drawing back end on any QPainter: the plan on a PDF page, a printer or an image.
#pragma once

#include <QFont>
#include <QPainter>

#include "render/canvas.h"

namespace vz {

// Draws the canvas operations as vector lines, polygons and text on a painter that is already
// active on its device. The canvas covers `width` × `height` device units from the painter's
// current origin; lines are cut to that box (plus a small guard) in extended precision, so a
// far-off or saturated end never reaches the device. Pixel positions are device units.
//
// Fixed-position text (the element report, the arrow letters) is laid out in screen pixels:
// TextOut places its text at (x, y) × `textUnit` device units in a font of the screen's size
// times `textUnit`, so a page of 1200 units per inch with textUnit 12.5 shows the report as a
// 96 dpi screen shows it. Lines are `lineWidth` device units wide.
class QPainterCanvas final : public Canvas {
  public:
    QPainterCanvas(QPainter& painter, int width, int height, double textUnit = 1,
                   double lineWidth = 1);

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
    PixelPoint PenPosition() const override { return pos_; }
    // The box (device units) the text of TextOut(x, y, utf8) covers.
    QRectF TextBox(Pixel x, Pixel y, std::string_view utf8) const;
    using Canvas::LineTo;
    using Canvas::MoveTo;

  private:
    void ApplyPen();

    QPainter& painter_;
    int width_;
    int height_;
    double textUnit_;
    double lineWidth_;
    Colour pen_ = 0;
    Colour brush_ = 0xFFFFFF;
    bool brushSolid_ = true;
    PixelPoint pos_{};
    QFont font_;
};

} // namespace vz
