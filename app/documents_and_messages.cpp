// The three documents beside the program, and the error messages handed to the user.
#include "app/okregi.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QUrl>

#include "app/after_release.h"
#include "app/widget_text.h"

namespace vz {

void TWspPlan::OpenDocument(const QString& name) {
    // A fixed path beside the executable, handed to the desktop's default viewer; a missing
    // file or one nothing opens gives one message naming it.
    const QString folder =
        documentFolder_.isEmpty() ? QCoreApplication::applicationDirPath() : documentFolder_;
    const QString path = QDir::toNativeSeparators(folder + QLatin1Char('/') + name);
    if (!QFile::exists(path)) {
        DeliverError(QStringLiteral("Brak pliku %1").arg(path));
        return;
    }
    const QUrl url = QUrl::fromLocalFile(path);
    const bool opened = documentOpener_ ? documentOpener_(url) : QDesktopServices::openUrl(url);
    if (!opened) DeliverError(QStringLiteral("Nie można otworzyć pliku %1").arg(path));
}

void TWspPlan::Button1Click() {
    OpenDocument(QStringLiteral("OCzytaj.txt"));
}
void TWspPlan::Button2Click() {
    OpenDocument(QStringLiteral("Vuzazoz.doc"));
}
void TWspPlan::Button4Click() {
    OpenDocument(QStringLiteral("Vuzazoz.pdf"));
}

void TWspPlan::ReportConversionError(const QString& text) {
    // One message per bad text: repaints while the text stays wrong stop silently.
    if (text == lastBadSpLuk_) return;
    lastBadSpLuk_ = text;
    DeliverError(ConversionErrorText(text));
}

void TWspPlan::DeliverError(const QString& message) {
    // Handed over once the current handler has ended and the mouse buttons are up (a box
    // opened during a press would keep a scroll bar repeating), never while another is shown.
    QTimer::singleShot(0, this, [this, message] {
        afterRelease_->Run([this, message] {
            if (errorBoxOpen_) return;
            errorBoxOpen_ = true;
            if (errorSink_) errorSink_(message);
            errorBoxOpen_ = false;
        });
    });
}

} // namespace vz
