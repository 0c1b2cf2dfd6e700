// The paint box Rys: shows PlanBitmap 1:1 with the short-lived marks drawn over it.
#include "app/paint_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPen>

namespace vz {

PaintBox::PaintBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void PaintBox::CopyBitmap() {
    overlay_ = PaintBoxOverlay{};
    update();
}

void PaintBox::CopyBitmapWithOverlay(const PaintBoxOverlay& overlay) {
    overlay_ = overlay;
    update();
}

void PaintBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (image_) {
        p.drawImage(QPoint(0, 0), *image_, QRect(0, 0, width(), height()));
    } else {
        p.fillRect(rect(), QColor(230, 230, 230));
    }
    if (overlay_.probe) {
        p.setPen(QPen(QColor(255, 0, 0), 1));
        p.drawLine(overlay_.probeFrom, overlay_.probeTo);
    }
    if (!overlay_.texts.empty()) {
        QFont font(QStringLiteral("DejaVu Sans Condensed"));
        font.setPixelSize(11);
        p.setFont(font);
        const QFontMetrics fm(font);
        for (const auto& t : overlay_.texts) {
            p.fillRect(QRect(t.at, QSize(fm.horizontalAdvance(t.text), fm.height())), Qt::white);
            p.setPen(Qt::black);
            p.drawText(t.at.x(), t.at.y() + fm.ascent(), t.text);
        }
    }
    if (overlay_.band) {
        QPen pen(Qt::black, 1, Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        const QPoint& a = overlay_.bandCorner1;
        const QPoint& b = overlay_.bandCorner2;
        p.drawLine(a.x(), a.y(), a.x(), b.y());
        p.drawLine(a.x(), b.y(), b.x(), b.y());
        p.drawLine(b.x(), b.y(), b.x(), a.y());
        p.drawLine(b.x(), a.y(), a.x(), a.y());
    }
}

void PaintBox::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    emit mouseDown(event->button(), pos.x(), pos.y());
}

void PaintBox::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    emit mouseMove(pos.x(), pos.y());
}

void PaintBox::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    emit mouseUp(event->button(), pos.x(), pos.y());
}

} // namespace vz
