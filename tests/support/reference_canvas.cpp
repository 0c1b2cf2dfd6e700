// The screen's bitmap as the program drew it before its pixels were written directly: the
// reference the pictures are checked against.
#include "tests/support/reference_canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPen>
#include <QString>
#include <algorithm>
#include <cmath>
#include <vector>

namespace vz::test {

namespace {

// A point in long double, shared by both clippers, so crossings with the guard box are computed
// before anything is rounded to whole pixels.
struct FPoint {
    long double x, y;
};

// Liang-Barsky clipping of a to b against [x0, x1] x [y0, y1]; false when nothing is left.
bool ClipSegment(FPoint& a, FPoint& b, long double x0, long double y0, long double x1,
                 long double y1) {
    // The kept part is a + t·(b − a) for t in [t0, t1]. Each edge narrows that range: p < 0 enters
    // through the edge and raises t0, p > 0 leaves and lowers t1, and p = 0 runs parallel, so q <
    // 0 rejects the whole segment. E.g. (−20, 5) to (20, 5) against [0, 10] × [0, 10] gives t0 =
    // 0.5 and t1 = 0.75, leaving (0, 5) to (10, 5).
    long double t0 = 0, t1 = 1;
    long double dx = b.x - a.x, dy = b.y - a.y;
    const long double p[4] = {-dx, dx, -dy, dy};
    const long double q[4] = {a.x - x0, x1 - a.x, a.y - y0, y1 - a.y};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0) return false;
            continue;
        }
        long double t = q[k] / p[k];
        if (p[k] < 0) {
            if (t > t1) return false;
            if (t > t0) t0 = t;
        } else {
            if (t < t0) return false;
            if (t < t1) t1 = t;
        }
    }
    // Both new ends are formed from the original a before either is stored; assigning a first
    // would move b as well.
    FPoint na{a.x + t0 * dx, a.y + t0 * dy};
    FPoint nb{a.x + t1 * dx, a.y + t1 * dy};
    a = na;
    b = nb;
    return true;
}

// Sutherland-Hodgman clipping of a polygon against one half-plane of the guard box.
template <typename Inside, typename Cross>
std::vector<FPoint> ClipEdge(const std::vector<FPoint>& in, Inside inside, Cross cross) {
    // Each edge prev → cur is judged by its two ends: in → in keeps cur, out → in adds the
    // crossing and then cur, in → out adds only the crossing, and out → out adds nothing. An empty
    // polygon yields an empty one.
    std::vector<FPoint> out;
    for (std::size_t k = 0; k < in.size(); ++k) {
        const FPoint& cur = in[k];
        // The modulo wraps k = 0 to the last vertex, so the closing edge is clipped too.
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

// lround takes halves away from zero: 2.5 gives 3 and −2.5 gives −3.
int RoundToInt(long double v) {
    return static_cast<int>(std::lround(v));
}

// The bitmap's pixels as a line is drawn into them, with the pen's colour.
struct Raster {
    // Row y starts at bits + y * stride; the image is Format_RGB32, so each pixel is written as
    // one QRgb.
    uchar* bits;
    qsizetype stride; // bytes per row
    int width;
    int height;
    QRgb rgb;
};

// Bresenham from (x0, y0) up to but not including (x1, y1), straight into the bits; pixels
// beyond the bitmap are left out.
inline void DrawSpan(const Raster& r, int x0, int y0, int x1, int y1) {
    // Casting to unsigned turns negatives into huge values, so one comparison checks 0 ≤ x <
    // width.
    const bool inside = static_cast<unsigned>(x0) < static_cast<unsigned>(r.width) &&
                        static_cast<unsigned>(y0) < static_cast<unsigned>(r.height);
    // The OR of the two distances is at most 1 only when both are: 0 for the same point, 1 for any
    // of the eight neighbours; (3, 3) to (5, 3) gives 2 and takes the loop.
    const int reach = std::abs(x1 - x0) | std::abs(y1 - y0);
    if (reach <= 1) {
        // A step to a neighbouring pixel paints its start alone, as the loop below would;
        // a line to its own start paints nothing.
        if (reach == 1 && inside) reinterpret_cast<QRgb*>(r.bits + y0 * r.stride)[x0] = r.rgb;
        return;
    }
    // Error-term Bresenham with dy negative. E.g. (0, 0) to (3, 1): err starts at 2 and the pixels
    // (0, 0), (1, 0) and (2, 1) are painted before the loop stops on (3, 1).
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int px = x0, py = y0;
    // Because the end is never painted, a polyline's shared vertex is painted once, as the start
    // of the next segment.
    while (px != x1 || py != y1) {
        // Each pixel is bounds-checked, because ends may lie in the guard box outside the bitmap.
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

} // namespace

namespace {

// NoAntialias leaves the glyphs' pixels without blended edges.
QFont CanvasFont() {
    // The fixed canvas face: about 13 pixels from top to bottom of a line.
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setPixelSize(11);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

} // namespace

// A size of zero or less becomes 1. width_ and height_ read back the image's size, and metrics_ is
// built from font_, which is declared before it.
ReferenceCanvas::ReferenceCanvas(int width, int height)
    : image_(width > 0 ? width : 1, height > 0 ? height : 1, QImage::Format_RGB32),
      width_(image_.width()), height_(image_.height()), font_(CanvasFont()), metrics_(font_) {
    image_.fill(Qt::white);
    penRgb_ = ToQColor(pen_).rgb();
}

// painter_ is declared after image_, so it is destroyed first in any case; ending it here finishes
// its drawing while the image still exists.
ReferenceCanvas::~ReferenceCanvas() {
    if (painter_) {
        painter_->end();
    }
}

// Created on the first QPainter call and again after Image() ends it; each new painter gets the
// font and the current pen.
QPainter& ReferenceCanvas::Painter() {
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(&image_);
        painter_->setRenderHint(QPainter::Antialiasing, false);
        painter_->setFont(font_);
        ApplyPen();
    }
    return *painter_;
}

// Needs an open painter: it is called from Painter(), from TextOut after Painter(), and from
// SetPenColour only when one is open.
void ReferenceCanvas::ApplyPen() {
    QPen pen(ToQColor(pen_));
    pen.setWidth(1);
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter_->setPen(pen);
}

// Ending the painter folds all QPainter output into image_; the next fill, outline or text opens a
// new one.
const QImage& ReferenceCanvas::Image() {
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
    return image_;
}

// penRgb_ is the colour DrawSpan writes directly; a painter that is not open yet picks up pen_
// when Painter() creates it.
void ReferenceCanvas::SetPenColour(Colour c) {
    pen_ = c;
    penRgb_ = ToQColor(c).rgb();
    if (painter_) ApplyPen();
}

void ReferenceCanvas::SetBrushColour(Colour c) {
    brush_ = c;
    brushSolid_ = true;
}

// brush_ is reset as well, so a later fill without SetBrushColour never reuses the old colour.
void ReferenceCanvas::ClearBrush() {
    brushSolid_ = false;
    brush_ = 0xFFFFFF;
}

void ReferenceCanvas::MoveTo(Pixel x, Pixel y) {
    pos_ = {x, y};
}

// pos_ moves to the target even when the line is skipped for kNoPixel or clipped away entirely.
void ReferenceCanvas::LineTo(Pixel x, Pixel y) {
    const PixelPoint from = pos_;
    pos_ = {x, y};
    ClippedLine(from, pos_);
}

// The bitmap pointer is fetched once for all segments. Each point's guard-box test carries over to
// the next segment, and any segment with an end outside the box, kNoPixel included, goes through
// ClippedLine.
void ReferenceCanvas::PolylineTo(const PixelPoint* pts, std::size_t n) {
    if (n == 0) return;
    const Raster raster{image_.bits(), image_.bytesPerLine(), width_, height_, penRgb_};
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

// The guard box is the bitmap widened by kGuard on every side.
void ReferenceCanvas::ClippedLine(PixelPoint from, PixelPoint to) {
    if (from.x == kNoPixel || from.y == kNoPixel || to.x == kNoPixel || to.y == kNoPixel) return;
    const Raster raster{image_.bits(), image_.bytesPerLine(), width_, height_, penRgb_};
    if (InGuardBox(from) && InGuardBox(to)) {
        // Both ends inside the guard box: whole pixels already, nothing to clip or round.
        DrawSpan(raster, static_cast<int>(from.x), static_cast<int>(from.y), static_cast<int>(to.x),
                 static_cast<int>(to.y));
        return;
    }
    // E.g. width 40 from (−100, 5) to (50, 5): the line is clipped to (−8, 5) to (48, 5), and
    // DrawSpan skips the pixels outside 0..39.
    const long double g = kGuard;
    FPoint a{static_cast<long double>(from.x), static_cast<long double>(from.y)};
    FPoint b{static_cast<long double>(to.x), static_cast<long double>(to.y)};
    if (!ClipSegment(a, b, -g, -g, width_ + g, height_ + g)) return;
    // A clipped end lies on the guard box, outside the bitmap, so leaving out its
    // pixel changes nothing visible.
    DrawSpan(raster, RoundToInt(a.x), RoundToInt(a.y), RoundToInt(b.x), RoundToInt(b.y));
}

// Clamping to the guard box keeps the int casts small. x2 ≤ x1 or y2 ≤ y1 draws nothing.
void ReferenceCanvas::Rectangle(Pixel x1, Pixel y1, Pixel x2, Pixel y2) {
    if (x1 == kNoPixel || y1 == kNoPixel || x2 == kNoPixel || y2 == kNoPixel) return;
    auto clampX = [&](Pixel v) { return std::clamp<Pixel>(v, -kGuard, Width() + kGuard); };
    auto clampY = [&](Pixel v) { return std::clamp<Pixel>(v, -kGuard, Height() + kGuard); };
    int l = static_cast<int>(clampX(x1)), t = static_cast<int>(clampY(y1));
    int r = static_cast<int>(clampX(x2)), b = static_cast<int>(clampY(y2));
    if (r <= l || b <= t) return;
    QPainter& p = Painter();
    // Outline on x1..x2-1, y1..y2-1 with the pen, inside with the brush.
    if (brushSolid_) p.fillRect(l, t, r - l, b - t, ToQColor(brush_));
    // With no brush, drawRect paints only the outline, over the fill that was just made.
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(l, t, r - l - 1, b - t - 1));
}

// Any kNoPixel corner cancels the whole polygon.
void ReferenceCanvas::Polygon4(const PixelPoint (&pts)[4]) {
    std::vector<FPoint> poly;
    for (const PixelPoint& q : pts) {
        if (q.x == kNoPixel || q.y == kNoPixel) return;
        poly.push_back({static_cast<long double>(q.x), static_cast<long double>(q.y)});
    }
    const long double g = kGuard;
    const long double x0 = -g, y0 = -g, x1 = Width() + g, y1 = Height() + g;
    // The crossing with x = xc is only asked for when the two ends lie on opposite sides, so q.x −
    // p.x is never zero; the same holds for crossY.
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
    // Each pass clips the previous pass's output against one side of the guard box.
    poly = ClipEdge(
        poly, [&](const FPoint& p) { return p.x >= x0; }, crossX(x0));
    poly = ClipEdge(
        poly, [&](const FPoint& p) { return p.x <= x1; }, crossX(x1));
    poly = ClipEdge(
        poly, [&](const FPoint& p) { return p.y >= y0; }, crossY(y0));
    poly = ClipEdge(
        poly, [&](const FPoint& p) { return p.y <= y1; }, crossY(y1));
    // Empty when the whole quad lies outside the guard box.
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
    // The brush is cleared again so later outlines are not filled.
    p.setBrush(Qt::NoBrush);
}

void ReferenceCanvas::TextOut(Pixel x, Pixel y, std::string_view utf8) {
    if (x == kNoPixel || y == kNoPixel) return;
    // Positions more than 100000 pixels beyond the sides, or 1000 above or below, draw nothing.
    if (x < -100000 || x > Width() + 100000 || y < -1000 || y > Height() + 1000) return;
    QPainter& p = Painter();
    auto found = texts_.find(std::string(utf8));
    if (found == texts_.end()) {
        // The cache holds at most 513 texts: it is emptied when a new text arrives while more than
        // 512 are stored.
        if (texts_.size() > 512) texts_.clear(); // changing texts never pile up
        const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
        LaidOutText laid{QStaticText(text), metrics_.horizontalAdvance(text)};
        laid.text.setTextFormat(Qt::PlainText);
        laid.text.prepare(QTransform(), font_);
        found = texts_.emplace(std::string(utf8), std::move(laid)).first;
    }
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    if (brushSolid_) {
        // The background covers the text's advance width and one line height.
        p.fillRect(ix, iy, found->second.width, metrics_.height(), ToQColor(brush_));
    }
    // Text is always black; ApplyPen then restores the pen colour for later lines.
    p.setPen(Qt::black);
    p.drawStaticText(ix, iy, found->second.text);
    ApplyPen();
}

} // namespace vz::test
