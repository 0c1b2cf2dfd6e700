// Program entry: the application titled "Vuzazoz" with its main window; a design file named on
// the command line opens at start.
#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QSettings>
#include <QTranslator>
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
    QApplication::setOrganizationName(QStringLiteral("Vuzazoz"));
    // The interface is Polish: so are the toolkit's own dialogs and buttons.
    QTranslator qtPolish;
    if (qtPolish.load(QStringLiteral("qtbase_pl"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtPolish);
    vz::TWspPlan window;
    // A font file that could not be read: one message, then the program goes on without
    // the stroke-font texts.
    if (!window.FontLoadError().isEmpty()) {
        QMessageBox::critical(nullptr, QApplication::applicationName(), window.FontLoadError());
    }
    QSettings settings;
    window.RestoreSettings(settings);
    window.show();
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1) window.OpenDesign(arguments.at(1));
    const int status = QApplication::exec();
    window.SaveSettings(settings);
    return status;
}
