// The plan's labels on paper: inside the frame, clear of each other, the rest in a table.
#pragma once

#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <vector>

#include "render/draw_context.h"
#include "render/qpainter_canvas.h"

namespace vz {

// A canvas that hands everything to a page's canvas and keeps the boxes of the texts it writes
// at fixed positions (the element report): the labels keep clear of them.
class TextBoxesCanvas final : public Canvas {
  public:
    explicit TextBoxesCanvas(QPainterCanvas& page) : page_(page) {}
    const std::vector<QRectF>& Boxes() const { return boxes_; }

    int Width() const override { return page_.Width(); }
    int Height() const override { return page_.Height(); }
    void SetPenColour(Colour c) override { page_.SetPenColour(c); }
    void SetBrushColour(Colour c) override { page_.SetBrushColour(c); }
    void ClearBrush() override { page_.ClearBrush(); }
    void MoveTo(Pixel x, Pixel y) override { page_.MoveTo(x, y); }
    void LineTo(Pixel x, Pixel y) override { page_.LineTo(x, y); }
    void Rectangle(Pixel x1, Pixel y1, Pixel x2, Pixel y2) override {
        page_.Rectangle(x1, y1, x2, y2);
    }
    void Polygon4(const PixelPoint (&pts)[4]) override { page_.Polygon4(pts); }
    void TextOut(Pixel x, Pixel y, std::string_view utf8) override {
        page_.TextOut(x, y, utf8);
        boxes_.push_back(page_.TextBox(x, y, utf8));
    }
    PixelPoint PenPosition() const override { return page_.PenPosition(); }
    using Canvas::LineTo;
    using Canvas::MoveTo;

  private:
    QPainterCanvas& page_;
    std::vector<QRectF> boxes_;
};

// The labels of one page. They are taken as the plan gives them (plan points) and drawn in
// the page's own font at the plan's size, never smaller than a readable minimum; a label whose
// texts would cross the frame or overprint another label or text is moved beside its place on
// a short leader, and one that finds no room is left off and listed in a table in the lower
// left corner of the plan. Labels of points off the page are not drawn.
class PaperLabels final : public LabelSink {
  public:
    // `map`: plan → device units of the plan area; `frame`: the area the labels stay inside
    // (device units); `unitsPerMm`: device units per mm of paper; `scale`: the n of 1:n.
    PaperLabels(const ScreenMap& map, QRectF frame, double unitsPerMm, int scale)
        : map_(map), frame_(frame), mm_(unitsPerMm), scale_(scale) {}

    void Add(PlanLabel label) override { labels_.push_back(std::move(label)); }

    // Places and draws the labels, keeping clear of `taken` (device units). Returns the texts
    // that found no room (as listed in the table).
    QStringList Draw(QPainter& painter, const std::vector<QRectF>& taken) const;

  private:
    ScreenMap map_;
    QRectF frame_;
    double mm_;
    int scale_;
    std::vector<PlanLabel> labels_;
};

} // namespace vz
