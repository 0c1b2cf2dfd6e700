// The screen's bitmap as the program drew it before its pixels were written directly (QPainter
// fills and outlines, the pixel buffer fetched for every line) and with every point of the
// drawing routines computed the long way: the reference the pictures are checked against.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QStaticText>
#include <QVector>
#include <memory>
#include <string>
#include <unordered_map>

#include "render/canvas.h"
#include "render/qimage_canvas.h"

namespace vz::test {

class ReferenceCanvas final : public Canvas {
  public:
    ReferenceCanvas(int width, int height);
    ~ReferenceCanvas() override;
    ReferenceCanvas(const ReferenceCanvas&) = delete;
    ReferenceCanvas& operator=(const ReferenceCanvas&) = delete;

    int Width() const override { return width_; }
    int Height() const override { return height_; }

    void SetPenColour(Colour c) override;
    void SetBrushColour(Colour c) override;
    void ClearBrush() override;
    void MoveTo(Pixel x, Pixel y) override;
    void LineTo(Pixel x, Pixel y) override;
    void PolylineTo(const PixelPoint* pts, std::size_t n) override;
    void Rectangle(Pixel x1, Pixel y1, Pixel x2, Pixel y2) override;
    void Polygon4(const PixelPoint (&pts)[4]) override;
    void TextOut(Pixel x, Pixel y, std::string_view utf8) override;
    PixelPoint PenPosition() const override { return pos_; }
    bool ComputesEveryPointExactly() const override { return true; }
    using Canvas::LineTo;
    using Canvas::MoveTo;

    // Draws what is still batched and ends painting; the image is then complete.
    const QImage& Image();

    // Pixels beyond the bitmap edge within which clipped ends may fall.
    static constexpr int kGuard = 8;

  private:
    QPainter& Painter();
    // Whether a pixel lies within the guard box: NaN's kNoPixel never does.
    bool InGuardBox(const PixelPoint& p) const {
        return p.x >= -kGuard && p.y >= -kGuard && p.x <= width_ + kGuard &&
               p.y <= height_ + kGuard;
    }
    void ClippedLine(PixelPoint from, PixelPoint to);
    void ApplyPen();

    QImage image_;
    int width_ = 1; // the bitmap's size, fixed for the canvas's life
    int height_ = 1;
    std::unique_ptr<QPainter> painter_;
    Colour pen_ = 0;
    Colour brush_ = 0xFFFFFF;
    bool brushSolid_ = true;
    PixelPoint pos_{};
    QRgb penRgb_ = 0;
    // The canvas font and the laid-out texts: the report writes the same texts on every
    // redraw, so each is shaped once.
    QFont font_;
    QFontMetrics metrics_;
    struct LaidOutText {
        QStaticText text;
        int width = 0;
    };
    std::unordered_map<std::string, LaidOutText> texts_;
};

} // namespace vz::test
