// Program entry: the application titled "Vuzazoz" with its main window.
#include <QApplication>
#include <QMessageBox>
#include <optional>
#include <string>
#include <vector>

#include "app/batch_mode.h"
#include "app/display_check.h"
#include "app/okregi.h"

int main(int argc, char** argv) {
    // The batch mode and the help run without a window, so before any display is asked for.
    if (const auto code = vz::RunBatchIfAsked(std::vector<std::string>(argv + 1, argv + argc)))
        return *code;
    // Without a display the window system would abort the process: one line and status 1.
    vz::RequireNamedDisplay();
    std::optional<vz::GuiStartGuard> guard(std::in_place);
    QApplication app(argc, argv);
    guard.reset();
    // Only the application's name: a display name would be appended to every window title.
    QApplication::setApplicationName(QStringLiteral("Vuzazoz"));
    vz::TWspPlan window;
    // A font file that could not be read: one message, then the program goes on without
    // the stroke-font texts.
    if (!window.FontLoadError().isEmpty()) {
        QMessageBox::critical(nullptr, QApplication::applicationName(), window.FontLoadError());
    }
    window.show();
    return QApplication::exec();
}
