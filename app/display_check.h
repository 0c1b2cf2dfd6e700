// Start-up without a display: one clear line on stderr and exit status 1 instead of an abort.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <vector>

namespace vz {

// The line printed on stderr when no display can be used.
inline constexpr const char* kNoDisplayLine =
    "Vuzazoz: brak ekranu - nie można otworzyć okna programu (DISPLAY i WAYLAND_DISPLAY nie "
    "wskazują działającego ekranu).\n";

// Exits with status 1 after kNoDisplayLine when the environment names neither a display
// (DISPLAY, WAYLAND_DISPLAY) nor a platform of its own (QT_QPA_PLATFORM).
void RequireNamedDisplay();

// Guards the construction of the application object: a display that is named but cannot be
// reached makes the window system's start fatal; then its messages are dropped and the
// process exits with status 1 after kNoDisplayLine. The messages of a start that succeeds
// are passed on when the guard ends.
class GuiStartGuard {
  public:
    GuiStartGuard();
    ~GuiStartGuard();
    GuiStartGuard(const GuiStartGuard&) = delete;
    GuiStartGuard& operator=(const GuiStartGuard&) = delete;

  private:
    struct HeldMessage {
        QtMsgType type;
        QByteArray category;
        QString text;
    };
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text);

    QtMessageHandler previous_;
    std::vector<HeldMessage> held_;
};

} // namespace vz
