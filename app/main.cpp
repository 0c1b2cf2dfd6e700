// Program entry: the application titled "Vuzazoz" with its main window; a design file named on
// the command line opens at start; termination signals keep unsaved changes.
#include <QApplication>
#include <QFileInfo>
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
#include "app/recovery_copy.h"
#include "files/native_path.h"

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
    // A design without a file keeps its recovery copy beside the settings.
    window.SetRecoveryFolder(QFileInfo(settings.fileName()).absolutePath());
    window.RestoreSettings(settings);
    // SIGTERM, SIGHUP and SIGINT keep unsaved changes in a recovery copy, then end the program.
    vz::TerminationSignals terminations;
    int terminatedWith = 0;
    vz::HandleTerminationSignals(terminations, window, [&terminatedWith](int status) {
        terminatedWith = status;
        QApplication::exit(status);
    });
    window.show();
    // The file named on the command line by its own bytes: a folder name that is no UTF-8
    // opens as any other. Without one, a recovery copy left by a signal is offered.
    if (argc > 1)
        window.OpenDesign(vz::PathFromNative(QByteArray(argv[1])));
    else
        window.OfferRecoveryAtStart();
    // A signal while a question of the start was open ends the program before its loop runs.
    const int status = terminatedWith != 0 ? terminatedWith : QApplication::exec();
    window.SaveSettings(settings);
    return status;
}
