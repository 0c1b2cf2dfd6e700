// The real drawing back end: a QImage with its own line rasteriser, QPainter fills and text.
#include "render/qimage_canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPen>
#include <QString>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "render/clip_segment.h"

namespace vz {

namespace {

struct FPoint {
    long double x, y;
};

// Sutherland-Hodgman clipping of a polygon against one half-plane of the guard box.
template <typename Inside, typename Cross>
std::vector<FPoint> ClipEdge(const std::vector<FPoint>& in, Inside inside, Cross cross) {
    std::vector<FPoint> out;
    for (std::size_t k = 0; k < in.size(); ++k) {
        const FPoint& cur = in[k];
        const FPoint& prev = in[(k + in.size() - 1) % in.size()];
        bool ci = inside(cur), pi = inside(prev);
        if (ci) {
            if (!pi) out.push_back(cross(prev, cur));
            out.push_back(cur);
        } else if (pi) {
            out.push_back(cross(prev, cur));
        }
    }
    return out;
}

int RoundToInt(long double v) {
    return static_cast<int>(std::lround(v));
}

using Raster = QImageCanvas::Raster;

// Bresenham from (x0, y0) up to but not including (x1, y1), straight into the bits; pixels
// beyond the bitmap are left out.
inline void DrawSpan(const Raster& r, int x0, int y0, int x1, int y1) {
    const bool inside = static_cast<unsigned>(x0) < static_cast<unsigned>(r.width) &&
                        static_cast<unsigned>(y0) < static_cast<unsigned>(r.height);
    const int reach = std::abs(x1 - x0) | std::abs(y1 - y0);
    if (reach <= 1) {
        // A step to a neighbouring pixel paints its start alone, as the loop below would;
        // a line to its own start paints nothing.
        if (reach == 1 && inside) reinterpret_cast<QRgb*>(r.bits + y0 * r.stride)[x0] = r.rgb;
        return;
    }
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int px = x0, py = y0;
    while (px != x1 || py != y1) {
        if (static_cast<unsigned>(px) < static_cast<unsigned>(r.width) &&
            static_cast<unsigned>(py) < static_cast<unsigned>(r.height)) {
            reinterpret_cast<QRgb*>(r.bits + py * r.stride)[px] = r.rgb;
        }
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            px += sx;
        }
        if (e2 <= dx) {
            err += dx;
            py += sy;
        }
    }
}

// Whether `from` and the n points all lie on the bitmap's pixels.
bool WithinBitmap(const Raster& r, const PixelPoint& from, const PixelPoint* pts, std::size_t n) {
    // A negative coordinate (kNoPixel too) is a huge one as an unsigned number.
    const auto width = static_cast<std::uint64_t>(r.width);
    const auto height = static_cast<std::uint64_t>(r.height);
    const auto outside = [&](const PixelPoint& p) {
        return static_cast<unsigned>(static_cast<std::uint64_t>(p.x) >= width) |
               static_cast<unsigned>(static_cast<std::uint64_t>(p.y) >= height);
    };
    unsigned any = outside(from);
    for (std::size_t k = 0; k < n; ++k)
        any |= outside(pts[k]);
    return any == 0;
}

// Whether the pixels (xs[k], ys[k]) all lie on the bitmap.
bool WithinBitmap(const Raster& r, const std::int32_t* xs, const std::int32_t* ys, std::size_t n) {
    // 0 ≤ c < size exactly when c and size − 1 − c are both at least 0: the sign bit of their
    // bitwise or is clear (plain integer steps the compiler runs several points at a time).
    const std::int32_t lastX = r.width - 1, lastY = r.height - 1;
    std::int32_t signs = 0;
    for (std::size_t k = 0; k < n; ++k)
        signs |= xs[k] | (lastX - xs[k]) | ys[k] | (lastY - ys[k]);
    return signs >= 0;
}

// A line of more than one step between pixels of the bitmap, kept out of the loop below.
[[gnu::noinline]] void DrawLongSpan(const Raster& r, int x0, int y0, int x1, int y1) {
    DrawSpan(r, x0, y0, x1, y1);
}

// The lines from `from` through the n points, all of them on the bitmap's pixels, as DrawSpan
// draws them: a step to a neighbouring pixel (the chords of small circles) paints its start
// alone, a line to its own start nothing. `at(k)` gives point k.
// The steps from (x0, y0) through the n pixels (n ≤ kStepBatch), all on the bitmap, when each
// moves by at most one pixel each way (the chords of small circles): each step that leaves its
// pixel paints that pixel, as DrawSpan does; false, with nothing drawn, when a step is longer.
// The pixels' offsets in the buffer and the checks are plain loops the compiler runs several
// steps at a time; the stores choose their address by a mask, so that no branch is
// mispredicted on chords that stay on their pixel about as often as they leave it.
constexpr std::size_t kStepBatch = 128;
bool DrawSteps(const Raster& r, int x0, int y0, const std::int32_t* xs, const std::int32_t* ys,
               std::size_t n) {
    const auto perRow = static_cast<std::int32_t>(r.stride / static_cast<qsizetype>(sizeof(QRgb)));
    std::int32_t offset[kStepBatch + 1];
    // A step d lies in −1 … 1 when d + 1 and 1 − d are both at least 0.
    const auto outside = [](std::int32_t dx, std::int32_t dy) {
        return (dx + 1) | (1 - dx) | (dy + 1) | (1 - dy);
    };
    std::int32_t signs = outside(xs[0] - x0, ys[0] - y0);
    for (std::size_t k = 1; k < n; ++k)
        signs |= outside(xs[k] - xs[k - 1], ys[k] - ys[k - 1]);
    if (signs < 0) return false;
    offset[0] = y0 * perRow + x0;
    for (std::size_t k = 0; k < n; ++k)
        offset[k + 1] = ys[k] * perRow + xs[k];
    QRgb* const pixels = reinterpret_cast<QRgb*>(r.bits);
    QRgb nowhere = 0;
    const auto elsewhere = reinterpret_cast<std::uintptr_t>(&nowhere);
    for (std::size_t k = 0; k < n; ++k) {
        const auto start = reinterpret_cast<std::uintptr_t>(pixels + offset[k]);
        const std::uintptr_t moves = offset[k + 1] != offset[k];
        *reinterpret_cast<QRgb*>(elsewhere ^ ((start ^ elsewhere) & (0 - moves))) = r.rgb;
    }
    return true;
}

template <typename At>
void DrawWithinBitmap(const Raster& r, const PixelPoint& from, std::size_t n, At at) {
    QRgb* const pixels = reinterpret_cast<QRgb*>(r.bits);
    const qsizetype perRow = r.stride / static_cast<qsizetype>(sizeof(QRgb));
    const QRgb rgb = r.rgb;
    // A step to the pixel itself writes here instead, the address chosen by a mask: no branch
    // to mispredict on the chords of small circles, which stay on their pixel or leave it
    // about as often.
    QRgb nowhere = 0;
    const auto elsewhere = reinterpret_cast<std::uintptr_t>(&nowhere);
    int x0 = static_cast<int>(from.x), y0 = static_cast<int>(from.y);
    for (std::size_t k = 0; k < n; ++k) {
        const auto [x1, y1] = at(k);
        // Steps of −1, 0 or 1 become 0, 1 or 2.
        const unsigned dx = static_cast<unsigned>(x1 - x0 + 1);
        const unsigned dy = static_cast<unsigned>(y1 - y0 + 1);
        if (std::max(dx, dy) <= 2u) {
            const auto start = reinterpret_cast<std::uintptr_t>(&pixels[y0 * perRow + x0]);
            const std::uintptr_t moves = ((dx ^ 1u) | (dy ^ 1u)) != 0;
            *reinterpret_cast<QRgb*>(elsewhere ^ ((start ^ elsewhere) & (0 - moves))) = rgb;
        } else {
            DrawLongSpan(r, x0, y0, x1, y1);
        }
        x0 = x1;
        y0 = y1;
    }
}

} // namespace

QColor ToQColor(Colour c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

namespace {

QFont CanvasFont() {
    // The fixed canvas face: about 13 pixels from top to bottom of a line.
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setPixelSize(11);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

} // namespace

QImageCanvas::QImageCanvas(int width, int height)
    : image_(width > 0 ? width : 1, height > 0 ? height : 1, QImage::Format_RGB32),
      width_(image_.width()), height_(image_.height()), stride_(image_.bytesPerLine()),
      font_(CanvasFont()), metrics_(font_) {
    image_.fill(Qt::white);
    penRgb_ = ToQColor(pen_).rgb();
}

QImageCanvas::~QImageCanvas() {
    if (painter_) {
        painter_->end();
    }
}

QPainter& QImageCanvas::Painter() {
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(&image_);
        painter_->setRenderHint(QPainter::Antialiasing, false);
        painter_->setFont(font_);
        ApplyPen();
    }
    return *painter_;
}

void QImageCanvas::ApplyPen() {
    QPen pen(ToQColor(pen_));
    pen.setWidth(1);
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter_->setPen(pen);
}

const QImage& QImageCanvas::Image() {
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
    bits_ = nullptr;
    return image_;
}

QImageCanvas::Raster QImageCanvas::PenRaster() {
    if (!bits_) bits_ = image_.bits(); // detaches the buffer from any copy handed out
    return {bits_, stride_, width_, height_, penRgb_};
}

void QImageCanvas::FillPixels(int x0, int y0, int x1, int y1, QRgb rgb) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    if (x1 <= x0 || y1 <= y0) return;
    const Raster r = PenRaster();
    // The first row pixel by pixel, the others copied from it: the library's copy stores wider
    // words than a loop compiled for any processor of the architecture, about twice as fast.
    QRgb* const first = reinterpret_cast<QRgb*>(r.bits + y0 * r.stride) + x0;
    std::fill(first, first + (x1 - x0), rgb);
    const auto bytes = static_cast<std::size_t>(x1 - x0) * sizeof(QRgb);
    for (int y = y0 + 1; y < y1; ++y)
        std::memcpy(r.bits + y * r.stride + x0 * static_cast<qsizetype>(sizeof(QRgb)), first,
                    bytes);
}

void QImageCanvas::SetPenColour(Colour c) {
    pen_ = c;
    penRgb_ = ToQColor(c).rgb();
    if (painter_) ApplyPen();
}

void QImageCanvas::SetBrushColour(Colour c) {
    brush_ = c;
    brushSolid_ = true;
}

void QImageCanvas::ClearBrush() {
    brushSolid_ = false;
    brush_ = 0xFFFFFF;
}

void QImageCanvas::MoveTo(Pixel x, Pixel y) {
    pos_ = {x, y};
}

void QImageCanvas::LineTo(Pixel x, Pixel y) {
    const PixelPoint from = pos_;
    pos_ = {x, y};
    ClippedLine(from, pos_);
}

void QImageCanvas::PolylineTo(const PixelPoint* pts, std::size_t n) {
    if (n == 0) return;
    const Raster raster = PenRaster();
    if (WithinBitmap(raster, pos_, pts, n)) {
        DrawWithinBitmap(raster, pos_, n, [pts](std::size_t k) {
            return std::pair{static_cast<int>(pts[k].x), static_cast<int>(pts[k].y)};
        });
        pos_ = pts[n - 1];
        return;
    }
    PixelPoint from = pos_;
    bool fromInside = InGuardBox(from);
    for (std::size_t k = 0; k < n; ++k) {
        const PixelPoint& to = pts[k];
        const bool toInside = InGuardBox(to);
        if (fromInside && toInside) {
            DrawSpan(raster, static_cast<int>(from.x), static_cast<int>(from.y),
                     static_cast<int>(to.x), static_cast<int>(to.y));
        } else {
            ClippedLine(from, to);
        }
        from = to;
        fromInside = toInside;
    }
    pos_ = from;
}

void QImageCanvas::PolylineToPixels(const std::int32_t* xs, const std::int32_t* ys, std::size_t n) {
    if (n == 0) return;
    const Raster raster = PenRaster();
    if (WithinBitmap(raster, pos_, nullptr, 0) && WithinBitmap(raster, xs, ys, n)) {
        // Offsets within the buffer fit 32 bits for any bitmap of a screen's size.
        const bool steps =
            n <= kStepBatch && raster.stride * raster.height <= INT32_MAX &&
            DrawSteps(raster, static_cast<int>(pos_.x), static_cast<int>(pos_.y), xs, ys, n);
        if (!steps) {
            DrawWithinBitmap(raster, pos_, n, [xs, ys](std::size_t k) {
                return std::pair{static_cast<int>(xs[k]), static_cast<int>(ys[k])};
            });
        }
        pos_ = {xs[n - 1], ys[n - 1]};
        return;
    }
    for (std::size_t k = 0; k < n; ++k)
        LineTo(xs[k], ys[k]);
}

void QImageCanvas::ClippedLine(PixelPoint from, PixelPoint to) {
    if (from.x == kNoPixel || from.y == kNoPixel || to.x == kNoPixel || to.y == kNoPixel) return;
    const Raster raster = PenRaster();
    if (InGuardBox(from) && InGuardBox(to)) {
        // Both ends inside the guard box: whole pixels already, nothing to clip or round.
        DrawSpan(raster, static_cast<int>(from.x), static_cast<int>(from.y), static_cast<int>(to.x),
                 static_cast<int>(to.y));
        return;
    }
    const long double g = kGuard;
    FPoint a{static_cast<long double>(from.x), static_cast<long double>(from.y)};
    FPoint b{static_cast<long double>(to.x), static_cast<long double>(to.y)};
    if (!ClipSegment(a.x, a.y, b.x, b.y, -g, -g, width_ + g, height_ + g)) return;
    // A clipped end lies on the guard box, outside the bitmap, so leaving out its
    // pixel changes nothing visible.
    DrawSpan(raster, RoundToInt(a.x), RoundToInt(a.y), RoundToInt(b.x), RoundToInt(b.y));
}

void QImageCanvas::Rectangle(Pixel x1, Pixel y1, Pixel x2, Pixel y2) {
    if (x1 == kNoPixel || y1 == kNoPixel || x2 == kNoPixel || y2 == kNoPixel) return;
    auto clampX = [&](Pixel v) { return std::clamp<Pixel>(v, -kGuard, Width() + kGuard); };
    auto clampY = [&](Pixel v) { return std::clamp<Pixel>(v, -kGuard, Height() + kGuard); };
    int l = static_cast<int>(clampX(x1)), t = static_cast<int>(clampY(y1));
    int r = static_cast<int>(clampX(x2)), b = static_cast<int>(clampY(y2));
    if (r <= l || b <= t) return;
    // Inside with the brush, the outline on x1..x2-1, y1..y2-1 with the pen, written straight
    // into the pixels as the painter's opaque fill and one-pixel outline set them (the painter
    // gives a rectangle of a single pixel no outline).
    if (brushSolid_) FillPixels(l, t, r, b, ToQColor(brush_).rgb());
    if (r - l == 1 && b - t == 1) return;
    FillPixels(l, t, r, t + 1, penRgb_);
    FillPixels(l, b - 1, r, b, penRgb_);
    FillPixels(l, t, l + 1, b, penRgb_);
    FillPixels(r - 1, t, r, b, penRgb_);
}

void QImageCanvas::Polygon4(const PixelPoint (&pts)[4]) {
    std::vector<FPoint> poly;
    for (const PixelPoint& q : pts) {
        if (q.x == kNoPixel || q.y == kNoPixel) return;
        poly.push_back({static_cast<long double>(q.x), static_cast<long double>(q.y)});
    }
    const long double g = kGuard;
    const long double x0 = -g, y0 = -g, x1 = Width() + g, y1 = Height() + g;
    auto crossX = [](long double xc) {
        return [xc](const FPoint& p, const FPoint& q) {
            long double t = (xc - p.x) / (q.x - p.x);
            return FPoint{xc, p.y + t * (q.y - p.y)};
        };
    };
    auto crossY = [](long double yc) {
        return [yc](const FPoint& p, const FPoint& q) {
            long double t = (yc - p.y) / (q.y - p.y);
            return FPoint{p.x + t * (q.x - p.x), yc};
        };
    };
    poly = ClipEdge(
        poly, [&](const FPoint& p) { return p.x >= x0; }, crossX(x0));
    poly = ClipEdge(
        poly, [&](const FPoint& p) { return p.x <= x1; }, crossX(x1));
    poly = ClipEdge(
        poly, [&](const FPoint& p) { return p.y >= y0; }, crossY(y0));
    poly = ClipEdge(
        poly, [&](const FPoint& p) { return p.y <= y1; }, crossY(y1));
    if (poly.empty()) return;
    QVector<QPoint> qpts;
    for (const FPoint& p : poly)
        qpts.push_back(QPoint(RoundToInt(p.x), RoundToInt(p.y)));
    QPainter& p = Painter();
    if (brushSolid_) {
        p.setBrush(ToQColor(brush_));
    } else {
        p.setBrush(Qt::NoBrush);
    }
    p.drawPolygon(qpts.constData(), qpts.size());
    p.setBrush(Qt::NoBrush);
}

QImageCanvas::LaidOutText QImageCanvas::LayOut(const QString& text) const {
    LaidOutText laid{metrics_.horizontalAdvance(text), false, {}, QStaticText(text)};
    laid.text.setTextFormat(Qt::PlainText);
    laid.text.prepare(QTransform(), font_);
    // Rendered on white with a margin of a line's height about its cell, which holds every
    // glyph of the face.
    const int margin = metrics_.height();
    QImage scratch(laid.width + 2 * margin, 3 * margin, QImage::Format_RGB32);
    scratch.fill(Qt::white);
    {
        QPainter p(&scratch);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setFont(font_);
        p.setPen(Qt::black);
        p.drawStaticText(margin, margin, laid.text);
    }
    const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
    for (int y = 0; y < scratch.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = 0; x < scratch.width(); ++x) {
            if (row[x] == white) continue;
            if (row[x] != black) return laid; // shades: the painter draws it
            laid.ink.emplace_back(x - margin, y - margin);
        }
    }
    laid.inked = true;
    return laid;
}

void QImageCanvas::TextOut(Pixel x, Pixel y, std::string_view utf8) {
    if (x == kNoPixel || y == kNoPixel) return;
    if (x < -100000 || x > Width() + 100000 || y < -1000 || y > Height() + 1000) return;
    auto found = texts_.find(std::string(utf8));
    if (found == texts_.end()) {
        if (texts_.size() > 512) texts_.clear(); // changing texts never pile up
        found = texts_
                    .emplace(
                        std::string(utf8),
                        LayOut(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))))
                    .first;
    }
    const LaidOutText& laid = found->second;
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    if (brushSolid_) {
        FillPixels(ix, iy, ix + laid.width, iy + metrics_.height(), ToQColor(brush_).rgb());
    }
    if (!laid.inked) {
        QPainter& p = Painter();
        p.setPen(Qt::black);
        p.drawStaticText(ix, iy, laid.text);
        ApplyPen();
        return;
    }
    // The text's black pixels, those on the bitmap.
    const Raster r = PenRaster();
    const QRgb black = qRgb(0, 0, 0);
    for (const QPoint& at : laid.ink) {
        const int px = ix + at.x(), py = iy + at.y();
        if (static_cast<unsigned>(px) < static_cast<unsigned>(r.width) &&
            static_cast<unsigned>(py) < static_cast<unsigned>(r.height)) {
            reinterpret_cast<QRgb*>(r.bits + py * r.stride)[px] = black;
        }
    }
}

} // namespace vz
