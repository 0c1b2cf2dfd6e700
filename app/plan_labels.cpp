// Labels on paper: each placed where the plan puts it, or beside it on a short leader, inside
// the frame and clear of the others; those without room listed in a table on the sheet.
#include "app/plan_labels.h"

#include <QFontMetricsF>
#include <QPen>
#include <array>
#include <cmath>
#include <optional>

#include "render/qimage_canvas.h"

namespace vz {

namespace {

constexpr double kMinCapMm = 1.8;    // the smallest capital height on paper that reads well
constexpr double kGapMm = 0.4;       // the least room between two texts, and to the frame
constexpr double kLeaderMm = 0.13;   // the width of leader lines
constexpr double kTableTextMm = 2.2; // the table's text height
constexpr int kRings = 10;           // how far a label may move: rings of 1.5 text heights
constexpr int kDirections = 16;      // directions tried on each ring

// A text on the page: a rectangle turned by the text's direction, as its four corners.
using Quad = std::array<QPointF, 4>;

Quad Corners(QPointF origin, double angleDeg, double width, double ascent, double descent,
             double pad) {
    const double a = angleDeg * M_PI / 180;
    const QPointF along(std::cos(a), -std::sin(a)); // device y runs down the page
    const QPointF up(-std::sin(a), -std::cos(a));
    const QPointF o = origin - along * pad;
    const double w = width + 2 * pad;
    return {o - up * (descent + pad), o - up * (descent + pad) + along * w,
            o + up * (ascent + pad) + along * w, o + up * (ascent + pad)};
}

Quad Corners(const QRectF& r) {
    return {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
}

// Separating axes: two convex quads overlap unless an edge normal of one separates them.
bool Overlap(const Quad& p, const Quad& q) {
    for (const Quad* s : {&p, &q}) {
        for (int i = 0; i < 4; ++i) {
            const QPointF e = (*s)[(i + 1) % 4] - (*s)[i];
            const QPointF n(-e.y(), e.x());
            double pMin = INFINITY, pMax = -INFINITY, qMin = INFINITY, qMax = -INFINITY;
            for (const QPointF& c : p) {
                const double d = QPointF::dotProduct(c, n);
                pMin = std::min(pMin, d), pMax = std::max(pMax, d);
            }
            for (const QPointF& c : q) {
                const double d = QPointF::dotProduct(c, n);
                qMin = std::min(qMin, d), qMax = std::max(qMax, d);
            }
            if (pMax <= qMin || qMax <= pMin) return false;
        }
    }
    return true;
}

bool Inside(const Quad& q, const QRectF& frame) {
    for (const QPointF& c : q)
        if (!frame.contains(c)) return false;
    return true;
}

QPointF Device(const ScreenMap& map, const PlanPoint& p) {
    const PixelPoint d = map.ToScreen(p);
    return {static_cast<qreal>(d.x), static_cast<qreal>(d.y)};
}

// One label laid out on the page at its own place: its texts, their fonts and boxes.
struct PageLabel {
    QPointF anchor, end, start2;
    QString text1, text2;
    double angle = 0;
    QFont font;
    QColor colour;
    Quad box1{}, box2{};
};

// The table of labels left off: a white box with one line per label in the lower right corner.
QRectF TableRect(const QRectF& frame, const QStringList& rows, const QFont& font,
                 const QPaintDevice* device, double mm) {
    if (rows.isEmpty()) return {};
    const QFontMetricsF m(font, const_cast<QPaintDevice*>(device));
    double width = 0;
    for (const QString& r : rows)
        width = std::max(width, m.horizontalAdvance(r));
    const double height = m.height() * (rows.size() + 1) + 2 * mm;
    width = std::min(width + 4 * mm, frame.width());
    return {frame.right() - width, frame.bottom() - height, width, height};
}

} // namespace

QStringList PaperLabels::Draw(QPainter& painter, const std::vector<QRectF>& taken) const {
    const QRectF inner = frame_.adjusted(kGapMm * mm_, kGapMm * mm_, -kGapMm * mm_, -kGapMm * mm_);
    const double pad = kGapMm * mm_ / 2;
    QPaintDevice* device = painter.device();

    std::vector<PageLabel> page;
    for (const PlanLabel& l : labels_) {
        PageLabel p;
        p.anchor = Device(map_, l.anchor);
        if (!inner.contains(p.anchor)) continue; // a point of another sheet
        // The plan's size on paper, or the readable minimum; the second text keeps its
        // distance from the first in text heights.
        const double planCap = l.capHeight * 1000 / scale_ * mm_;
        const double cap = std::max(planCap, kMinCapMm * mm_);
        p.end = Device(map_, l.leaderEnd);
        p.start2 = p.end + (Device(map_, l.text2Start) - p.end) * (cap / planCap);
        p.text1 = QString::fromStdString(l.text1);
        p.text2 = QString::fromStdString(l.text2);
        p.angle = l.angle;
        p.font = QFont(QStringLiteral("DejaVu Sans"));
        p.font.setPixelSize(std::max(1, static_cast<int>(std::lround(cap / 0.73))));
        p.colour = ToQColor(l.colour);
        const QFontMetricsF m(p.font, device);
        p.box1 =
            Corners(p.end, p.angle, m.horizontalAdvance(p.text1), m.ascent(), m.descent(), pad);
        p.box2 = p.text2.isEmpty() ? Quad{}
                                   : Corners(p.start2, p.angle, m.horizontalAdvance(p.text2),
                                             m.ascent(), m.descent(), pad);
        page.push_back(std::move(p));
    }

    QFont tableFont(QStringLiteral("DejaVu Sans"));
    tableFont.setPixelSize(static_cast<int>(std::lround(kTableTextMm * mm_ / 0.73)));

    // Places every label in turn at the first free spot of rings around its own; the table of
    // those left off is itself taken room, so the placing runs again while the table grows.
    std::vector<std::optional<QPointF>> moves(page.size());
    QRectF table;
    QStringList leftOff;
    for (int pass = 0; pass < 3; ++pass) {
        std::vector<Quad> used;
        for (const QRectF& r : taken)
            used.push_back(Corners(r));
        if (!table.isEmpty()) used.push_back(Corners(table));
        QStringList missed;
        for (std::size_t i = 0; i < page.size(); ++i) {
            const PageLabel& p = page[i];
            const double step = 1.5 * QFontMetricsF(p.font, device).height();
            auto fits = [&](QPointF d, Quad& b1, Quad& b2) {
                b1 = p.box1, b2 = p.box2;
                for (QPointF& c : b1)
                    c += d;
                for (QPointF& c : b2)
                    c += d;
                const bool two = !p.text2.isEmpty();
                if (!Inside(b1, inner) || (two && !Inside(b2, inner))) return false;
                for (const Quad& u : used)
                    if (Overlap(b1, u) || (two && Overlap(b2, u))) return false;
                return true;
            };
            moves[i].reset();
            Quad b1, b2;
            for (int ring = 0; ring <= kRings && !moves[i]; ++ring) {
                for (int k = 0; k < (ring == 0 ? 1 : kDirections) && !moves[i]; ++k) {
                    const double a = 2 * M_PI * k / kDirections;
                    const QPointF d(ring * step * std::cos(a), ring * step * std::sin(a));
                    if (fits(d, b1, b2)) moves[i] = d;
                }
            }
            if (!moves[i]) {
                missed << (p.text2.isEmpty() ? p.text1 : p.text1 + QStringLiteral(" / ") + p.text2);
                continue;
            }
            used.push_back(b1);
            if (!p.text2.isEmpty()) used.push_back(b2);
        }
        leftOff = missed;
        const QRectF need = TableRect(inner, leftOff, tableFont, device, mm_);
        if (need.height() <= table.height() && need.width() <= table.width()) break;
        table = table.united(need);
    }

    painter.save();
    painter.setClipRect(frame_);
    for (std::size_t i = 0; i < page.size(); ++i) {
        if (!moves[i]) continue;
        const PageLabel& p = page[i];
        const QPointF d = *moves[i];
        QPen pen(p.colour);
        pen.setWidthF(kLeaderMm * mm_);
        painter.setPen(pen);
        const bool moved = d != QPointF();
        // The leader to the label's own place, then a short one to where it was moved; a
        // label moved in from beyond the frame has its leader straight to it.
        if (!moved || inner.contains(p.end)) {
            if (p.anchor != p.end) painter.drawLine(p.anchor, p.end);
            if (moved) painter.drawLine(p.end, p.end + d);
        } else {
            painter.drawLine(p.anchor, p.end + d);
        }
        painter.setFont(p.font);
        for (const auto& [text, at] : {std::pair{p.text1, p.end}, std::pair{p.text2, p.start2}}) {
            if (text.isEmpty()) continue;
            painter.save();
            painter.translate(at + d);
            painter.rotate(-p.angle);
            painter.drawText(QPointF(0, 0), text);
            painter.restore();
        }
    }
    if (!leftOff.isEmpty()) {
        const QRectF box = TableRect(inner, leftOff, tableFont, device, mm_);
        painter.setPen(QPen(Qt::black, kLeaderMm * mm_));
        painter.setBrush(Qt::white);
        painter.drawRect(box);
        painter.setBrush(Qt::NoBrush);
        painter.setFont(tableFont);
        const QFontMetricsF m(tableFont, device);
        double y = box.top() + mm_ + m.ascent();
        painter.drawText(QPointF(box.left() + 2 * mm_, y), QStringLiteral("Opisy pominięte:"));
        for (const QString& row : leftOff) {
            y += m.height();
            painter.drawText(QPointF(box.left() + 2 * mm_, y), row);
        }
    }
    painter.restore();
    return leftOff;
}

} // namespace vz
