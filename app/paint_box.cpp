// The paint box Rys: shows PlanBitmap 1:1 with the short-lived marks drawn over it.
#include "app/paint_box.h"

#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <cstring>
#include <utility>

namespace vz {

namespace {

// Whether an image holds 32-bit pixels into which the bitmap's opaque 0xffRRGGBB pixels copy
// unchanged.
bool HoldsOpaqueCopy(const QImage& image) {
    const QImage::Format f = image.format();
    return (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
            f == QImage::Format_ARGB32_Premultiplied) &&
           image.devicePixelRatio() == 1.0;
}

// Copies the part of `image` under `region` (widget pixels, 1:1) row by row into the image the
// painter draws into, when that is a raster image of 32-bit pixels reached by a whole-pixel
// shift; false, with nothing copied, otherwise. The painter's own copy of a screen-sized image
// hands the rows to Qt's thread pool and waits for it, which costs more CPU time than it saves
// on a small machine.
bool CopyIntoDevice(QPainter& p, const QImage& image, const QRegion& region, const QRect& box) {
    QPaintEngine* engine = p.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
        engine->paintDevice()->devType() != QInternal::Image) {
        return false;
    }
    auto& target = *static_cast<QImage*>(engine->paintDevice());
    const QTransform t = p.deviceTransform();
    const int dx = static_cast<int>(t.dx()), dy = static_cast<int>(t.dy());
    if (t.type() > QTransform::TxTranslate || t.dx() != dx || t.dy() != dy || p.opacity() != 1.0 ||
        p.compositionMode() != QPainter::CompositionMode_SourceOver || p.hasClipping() ||
        image.format() != QImage::Format_RGB32 || !HoldsOpaqueCopy(image) ||
        !HoldsOpaqueCopy(target)) {
        return false;
    }
    // The painter took the image's pixels for its own when it began (detaching them from any
    // copy), so they are written where the painter draws, without detaching them again.
    uchar* const bits = const_cast<uchar*>(std::as_const(target).constBits());
    const qsizetype stride = target.bytesPerLine();
    const QRect source = box & image.rect() & target.rect().translated(-dx, -dy);
    for (const QRect& rect : region) {
        const QRect r = rect & source;
        if (r.isEmpty()) continue;
        const auto bytes = static_cast<std::size_t>(r.width()) * 4;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            std::memcpy(bits + (y + dy) * stride + (r.left() + dx) * 4,
                        image.constScanLine(y) + r.left() * 4, bytes);
        }
    }
    return true;
}

} // namespace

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

void PaintBox::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    if (image_) {
        if (!CopyIntoDevice(p, *image_, event->region(), rect()))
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
    pressModifiers_ = event->modifiers();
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
