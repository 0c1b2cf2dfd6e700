// The paint box Rys: shows PlanBitmap 1:1 with the short-lived marks drawn over it.
#pragma once

#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <vector>

namespace vz {

// Marks drawn on the paint box only (not on PlanBitmap): the station probe and the rubber
// band of a window zoom. The next copy of the bitmap removes them.
struct PaintBoxOverlay {
    struct Text {
        QPoint at;
        QString text;
    };
    bool probe = false;
    QPoint probeFrom, probeTo; // the red 20 m tick
    std::vector<Text> texts;
    bool band = false;
    QPoint bandCorner1, bandCorner2; // the dotted rectangle
};

class PaintBox : public QWidget {
    Q_OBJECT
  public:
    explicit PaintBox(QWidget* parent = nullptr);

    // The bitmap whose top-left part is shown; it must outlive the paint box.
    void SetImage(const QImage* image) { image_ = image; }
    // Copies the bitmap onto the paint box, dropping every mark.
    void CopyBitmap();
    // Copies the bitmap and shows `overlay` over it.
    void CopyBitmapWithOverlay(const PaintBoxOverlay& overlay);
    const PaintBoxOverlay& Overlay() const { return overlay_; }
    // The keyboard modifiers held at the last press of a mouse button.
    Qt::KeyboardModifiers PressModifiers() const { return pressModifiers_; }

  signals:
    void mouseDown(Qt::MouseButton button, int x, int y);
    void mouseMove(int x, int y);
    void mouseUp(Qt::MouseButton button, int x, int y);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    const QImage* image_ = nullptr;
    PaintBoxOverlay overlay_;
    Qt::KeyboardModifiers pressModifiers_;
};

} // namespace vz
