// Start-up without a display: the environment check and the guarded start of the window system.
#include "app/display_check.h"

#include <QString>
#include <cstdio>
#include <cstdlib>

namespace vz {

namespace {

// The one guard alive while the application object is constructed (a message handler is a
// plain function and finds its guard here).
GuiStartGuard* activeGuard = nullptr;

[[noreturn]] void ExitWithoutDisplay() {
    std::fputs(kNoDisplayLine, stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

void RequireNamedDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (!qEnvironmentVariableIsEmpty(name)) return;
    }
    ExitWithoutDisplay();
}

GuiStartGuard::GuiStartGuard() {
    activeGuard = this;
    previous_ = qInstallMessageHandler(&GuiStartGuard::Handle);
}

GuiStartGuard::~GuiStartGuard() {
    qInstallMessageHandler(previous_);
    activeGuard = nullptr;
    for (const HeldMessage& m : held_) {
        const QMessageLogContext context(nullptr, 0, nullptr, m.category.constData());
        previous_(m.type, context, m.text);
    }
}

void GuiStartGuard::Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // A fatal message while the application object is built: the platform plugin found no
    // display it could open.
    if (type == QtFatalMsg) ExitWithoutDisplay();
    if (activeGuard) activeGuard->held_.push_back({type, QByteArray(context.category), text});
}

} // namespace vz
