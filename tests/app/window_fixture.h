// A main window for tests: the generated font, a chosen decimal separator, errors collected.
#pragma once

#include <QLocale>
#include <QStringList>
#include <QtTest>
#include <memory>

#include "app/okregi.h"
#include "app/paint_box.h"
#include "render/recording_canvas.h"
#include "ui_okregi.h"

namespace vz::test {

inline QLocale LocaleFor(char sep) {
    return sep == ',' ? QLocale(QLocale::Polish, QLocale::Poland) : QLocale::c();
}

struct WindowFixture {
    explicit WindowFixture(char sep, const QString& fontPath = QStringLiteral(VZ_FONT_FILE)) {
        QLocale::setDefault(LocaleFor(sep));
        window = std::make_unique<TWspPlan>(nullptr, fontPath);
        window->SetErrorSink([this](const QString& m) { errors << m; });
    }
    ~WindowFixture() { QLocale::setDefault(QLocale::system()); }

    TWspPlan& w() { return *window; }
    Ui::TWspPlan& f() { return window->Form(); }
    const QImage& Image() { return window->State().planBitmap->Image(); }
    // Runs the queued work (error messages are delivered after their handler).
    void Settle() { QCoreApplication::processEvents(); }
    // Redraws once more with a recording observer and returns what was drawn.
    RecordingCanvas Record() {
        RecordingCanvas rec(window->Rys()->width(), window->Rys()->height());
        window->SetDrawObserver(&rec);
        window->RedrawPlan();
        window->SetDrawObserver(nullptr);
        return rec;
    }
    // True when a pixel within `radius` of (x, y) has the colour.
    bool ColourNear(qint64 x, qint64 y, QRgb colour, int radius = 1) {
        const QImage& img = Image();
        for (qint64 dy = -radius; dy <= radius; ++dy)
            for (qint64 dx = -radius; dx <= radius; ++dx) {
                const qint64 px = x + dx, py = y + dy;
                if (px < 0 || py < 0 || px >= img.width() || py >= img.height()) continue;
                if (img.pixel(int(px), int(py)) == colour) return true;
            }
        return false;
    }

    std::unique_ptr<TWspPlan> window;
    QStringList errors;
};

} // namespace vz::test
