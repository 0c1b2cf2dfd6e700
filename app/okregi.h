// The main window TWspPlan: for now the paint box with the empty plan field; the full set
// of controls, the redraw pipeline and the handlers are built on top of this window.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <QWidget>
#include <memory>

#include "render/qimage_canvas.h"

namespace vz {

// The paint box Rys: shows the top-left part of PlanBitmap 1:1.
class PaintBox : public QWidget {
    Q_OBJECT
public:
    explicit PaintBox(QWidget* parent = nullptr);
    void SetImage(const QImage* image) { image_ = image; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QImage* image_ = nullptr;
};

class TWspPlan : public QMainWindow {
    Q_OBJECT
public:
    explicit TWspPlan(QWidget* parent = nullptr);
    ~TWspPlan() override;

    PaintBox* Rys() const { return rys_; }
    // Draws the plan field into PlanBitmap and copies it onto the paint box.
    void RedrawPlan();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PaintBox* rys_ = nullptr;
    std::unique_ptr<QImageCanvas> planBitmap_;
};

} // namespace vz
