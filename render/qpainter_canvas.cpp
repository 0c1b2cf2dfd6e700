// A vector drawing back end on any QPainter: lines cut to the canvas, polygons and text.
#include "render/qpainter_canvas.h"

#include <QLineF>
#include <QPen>
#include <QPolygonF>
#include <QString>
#include <cmath>

#include "render/clip_segment.h"
#include "render/qimage_canvas.h"

namespace vz {

namespace {

// Device units beyond the canvas edge within which line ends may fall.
constexpr long double kGuard = 8;

// A point is usable only when neither coordinate is kNoPixel; every drawing call here drops a
// shape that has such a point.
bool Valid(const PixelPoint& p) {
    return p.x != kNoPixel && p.y != kNoPixel;
}

// A polygon corner within reach of the device: far-off corners are held at ±1e6 units.
QPointF Corner(const PixelPoint& p) {
    // Clamps each coordinate to the range ±1e6 before it becomes a qreal, so a corner at x = 5e9
    // is passed to the painter as 1e6.
    auto hold = [](Pixel v) {
        return static_cast<qreal>(v < -1000000 ? -1000000 : v > 1000000 ? 1000000 : v);
    };
    return {hold(p.x), hold(p.y)};
}

} // namespace

// Non-positive sizes fall back to 1, and a textUnit or lineWidth that is zero, negative, NaN or
// infinite also falls back to 1.
QPainterCanvas::QPainterCanvas(QPainter& painter, int width, int height, double textUnit,
                               double lineWidth)
    : painter_(painter), width_(width > 0 ? width : 1), height_(height > 0 ? height : 1),
      textUnit_(textUnit > 0 && std::isfinite(textUnit) ? textUnit : 1),
      lineWidth_(lineWidth > 0 && std::isfinite(lineWidth) ? lineWidth : 1) {
    // The screen canvas's face and size (11 px), in device units.
    font_ = QFont(QStringLiteral("DejaVu Sans Condensed"));
    // With textUnit 12.5 the pixel size is lround(137.5) = 138; the max keeps at least 1 for very
    // small units.
    font_.setPixelSize(std::max(1, static_cast<int>(std::lround(11 * textUnit_))));
    painter_.setRenderHint(QPainter::Antialiasing, true);
    // Sets the painter's pen and brush once, so the first drawing already uses the canvas's
    // colours.
    ApplyPen();
}

// Rebuilds the pen from pen_ and lineWidth_ on every call. It runs after each colour change and
// after TextOut, which switches the pen to black.
void QPainterCanvas::ApplyPen() {
    QPen pen(ToQColor(pen_));
    pen.setWidthF(lineWidth_);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter_.setPen(pen);
    if (brushSolid_)
        painter_.setBrush(ToQColor(brush_));
    else
        painter_.setBrush(Qt::NoBrush);
}

void QPainterCanvas::SetPenColour(Colour c) {
    pen_ = c;
    ApplyPen();
}

void QPainterCanvas::SetBrushColour(Colour c) {
    brush_ = c;
    brushSolid_ = true;
    ApplyPen();
}

void QPainterCanvas::ClearBrush() {
    brushSolid_ = false;
    ApplyPen();
}

void QPainterCanvas::MoveTo(Pixel x, Pixel y) {
    pos_ = {x, y};
}

void QPainterCanvas::LineTo(Pixel x, Pixel y) {
    const PixelPoint from = pos_;
    pos_ = {x, y};
    // The pen moves before the check, so after an invalid point the next LineTo also starts from
    // it and is skipped.
    if (!Valid(from) || !Valid(pos_)) return;
    long double ax = from.x, ay = from.y, bx = x, by = y;
    // Cuts the segment in long double to the canvas grown by kGuard on each side (for example
    // −8..808 on an 800-unit width). A segment wholly outside that box draws nothing.
    if (!ClipSegment(ax, ay, bx, by, -kGuard, -kGuard, width_ + kGuard, height_ + kGuard)) return;
    painter_.drawLine(QLineF(static_cast<qreal>(ax), static_cast<qreal>(ay), static_cast<qreal>(bx),
                             static_cast<qreal>(by)));
}

void QPainterCanvas::Rectangle(Pixel x1, Pixel y1, Pixel x2, Pixel y2) {
    if (!Valid({x1, y1}) || !Valid({x2, y2})) return;
    const QPointF a = Corner({x1, y1}), b = Corner({x2, y2});
    painter_.drawRect(QRectF(a, b));
}

void QPainterCanvas::Polygon4(const PixelPoint (&pts)[4]) {
    QPolygonF polygon;
    for (const PixelPoint& p : pts) {
        if (!Valid(p)) return;
        polygon << Corner(p);
    }
    painter_.drawPolygon(polygon);
}

void QPainterCanvas::TextOut(Pixel x, Pixel y, std::string_view utf8) {
    if (!Valid({x, y})) return;
    // Positions are still in screen pixels here; a text far beyond the canvas is dropped before it
    // is converted and shaped.
    if (x < -100000 || x > width_ + 100000 || y < -1000 || y > height_ + 1000) return;
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    painter_.setFont(font_);
    // Metrics taken on the painter's device, so the box width matches how the text is actually
    // laid out there.
    const QFontMetricsF metrics(font_, painter_.device());
    const QPointF topLeft(static_cast<qreal>(x) * textUnit_, static_cast<qreal>(y) * textUnit_);
    if (brushSolid_) {
        painter_.fillRect(
            QRectF(topLeft, QSizeF(metrics.horizontalAdvance(text), metrics.height())),
            ToQColor(brush_));
    }
    // Text is always black; ApplyPen below restores the pen colour.
    painter_.setPen(Qt::black);
    painter_.drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()), text);
    ApplyPen();
}

// Builds the same box that TextOut fills behind its text. An invalid point gives an empty
// rectangle.
QRectF QPainterCanvas::TextBox(Pixel x, Pixel y, std::string_view utf8) const {
    if (!Valid({x, y})) return {};
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    const QFontMetricsF metrics(font_, painter_.device());
    return {QPointF(static_cast<qreal>(x) * textUnit_, static_cast<qreal>(y) * textUnit_),
            QSizeF(metrics.horizontalAdvance(text), metrics.height())};
}

} // namespace vz
