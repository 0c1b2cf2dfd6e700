// The main window TWspPlan: for now the paint box with the empty plan field; the full set
// of controls, the redraw pipeline and the handlers are built on top of this window.
#include "app/okregi.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace vz {

PaintBox::PaintBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PaintBox::paintEvent(QPaintEvent*) {
    if (!image_) return;
    QPainter p(this);
    p.drawImage(QPoint(0, 0), *image_, QRect(0, 0, width(), height()));
}

TWspPlan::TWspPlan(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Vuzazoz v3"));
    resize(1062, 935);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    rys_ = new PaintBox(central);
    rys_->setObjectName(QStringLiteral("Rys"));
    rys_->setGeometry(0, 2, 781, 908);
    QSize screen(1920, 1080);
    if (QScreen* s = QGuiApplication::primaryScreen()) screen = s->size();
    planBitmap_ = std::make_unique<QImageCanvas>(screen.width(), screen.height());
}

TWspPlan::~TWspPlan() = default;

void TWspPlan::RedrawPlan() {
    const int w = rys_->width(), h = rys_->height();
    planBitmap_->SetPenColour(kBlack);
    planBitmap_->SetBrushColour(kBackground);
    planBitmap_->Rectangle(0, 0, w, h);
    rys_->SetImage(&planBitmap_->Image());
    rys_->update();
}

void TWspPlan::paintEvent(QPaintEvent* event) {
    RedrawPlan();
    QMainWindow::paintEvent(event);
}

} // namespace vz
