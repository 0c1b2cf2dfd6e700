// The real drawing back end: a QImage with its own line rasteriser, QPainter fills and text.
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
#include <vector>

#include "render/canvas.h"

namespace vz {

QColor ToQColor(Colour c);

class QImageCanvas final : public Canvas {
  public:
    QImageCanvas(int width, int height);
    ~QImageCanvas() override;
    QImageCanvas(const QImageCanvas&) = delete;
    QImageCanvas& operator=(const QImageCanvas&) = delete;

    int Width() const override { return width_; }
    int Height() const override { return height_; }

    void SetPenColour(Colour c) override;
    void SetBrushColour(Colour c) override;
    void ClearBrush() override;
    void MoveTo(Pixel x, Pixel y) override;
    void LineTo(Pixel x, Pixel y) override;
    void PolylineTo(const PixelPoint* pts, std::size_t n) override;
    void PolylineToPixels(const std::int32_t* xs, const std::int32_t* ys, std::size_t n) override;
    void Rectangle(Pixel x1, Pixel y1, Pixel x2, Pixel y2) override;
    void Polygon4(const PixelPoint (&pts)[4]) override;
    void TextOut(Pixel x, Pixel y, std::string_view utf8) override;
    PixelPoint PenPosition() const override { return pos_; }
    bool ShowsOnlyItsPixels() const override { return true; }
    using Canvas::LineTo;
    using Canvas::MoveTo;

    // Draws what is still batched and ends painting; the image is then complete.
    const QImage& Image();

    // Pixels beyond the bitmap edge within which clipped ends may fall.
    static constexpr int kGuard = 8;

    // The bitmap's pixels as a line is drawn into them, with the pen's colour.
    struct Raster {
        uchar* bits;
        qsizetype stride; // bytes per row
        int width;
        int height;
        QRgb rgb;
    };

  private:
    QPainter& Painter();
    // The pixels as lines are drawn into them, with the pen's colour. The bits are fetched once
    // and kept until Image() hands the image out: only a copy taken of it then can share (and
    // so move) the pixel buffer.
    Raster PenRaster();
    // Fills x0..x1-1 × y0..y1-1 (within the bitmap) with `rgb`.
    void FillPixels(int x0, int y0, int x1, int y1, QRgb rgb);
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
    qsizetype stride_ = 4;  // bytes per row
    uchar* bits_ = nullptr; // image_'s pixels while they are drawn into, else null
    std::unique_ptr<QPainter> painter_;
    Colour pen_ = 0;
    Colour brush_ = 0xFFFFFF;
    bool brushSolid_ = true;
    PixelPoint pos_{};
    QRgb penRgb_ = 0;
    // The canvas font and the laid-out texts: the report writes the same texts on every
    // redraw, so each is shaped and rendered once, into the black pixels it sets about its
    // top left (`ink`); a text whose rendering is not black and white alone keeps its shaped
    // form and is drawn by the painter.
    QFont font_;
    QFontMetrics metrics_;
    struct LaidOutText {
        int width = 0;
        bool inked = false;
        std::vector<QPoint> ink;
        QStaticText text;
    };
    LaidOutText LayOut(const QString& text) const;
    std::unordered_map<std::string, LaidOutText> texts_;
};

} // namespace vz
