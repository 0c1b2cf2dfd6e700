// Unsaved changes kept through a termination signal: the self-pipe that turns the signal into
// an event, the recovery copy written from the event loop, and its restoring at the next start.
#include "app/recovery_copy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSocketNotifier>
#include <QUndoStack>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

#include "app/okregi.h"
#include "app/undo_history.h"
#include "document/design_file.h"
#include "document/design_json.h"
#include "files/native_path.h"

namespace vz {

namespace {

// The pipe's write end: the one value a signal handler may reach, set while a
// TerminationSignals lives.
volatile std::sig_atomic_t gSignalPipe = -1;
// The destructor puts these back to their default action.
constexpr int kTerminationSignals[] = {SIGTERM, SIGHUP, SIGINT};

extern "C" void OnTerminationSignal(int signo) {
    const int saved = errno; // the interrupted code may be reading errno
    // One byte holds the number; each of the listed signal numbers fits in it.
    const unsigned char byte = static_cast<unsigned char>(signo);
    if (gSignalPipe >= 0) {
        const ssize_t written = ::write(gSignalPipe, &byte, 1);
        (void)written; // a full pipe already holds a signal to handle
    }
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    int fds[2];
    // Non-blocking, so a handler's write into a full pipe fails rather than hangs and Drain's
    // reads end once the pipe is empty; close-on-exec keeps both ends out of started programs. If
    // the pipe cannot be made, no handler is installed and the signals keep their default action.
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return;
    // Published before the handlers are installed, so the first signal finds it.
    gSignalPipe = fds[1];
    notifier_ = new QSocketNotifier(fds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::Drain);
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // System calls the signal interrupts resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (int signo : kTerminationSignals)
        ::sigaction(signo, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
    // Handlers go back to default before the pipe closes, so a later signal no longer writes to
    // it.
    for (int signo : kTerminationSignals)
        std::signal(signo, SIG_DFL);
    // notifier_ is set only when the pipe was made, so only then are both ends closed.
    if (notifier_) {
        ::close(static_cast<int>(notifier_->socket()));
        ::close(gSignalPipe);
        gSignalPipe = -1;
    }
}

void TerminationSignals::Drain() {
    unsigned char byte = 0;
    int signo = 0;
    // Every pending byte is read, so a burst of signals gives one emission with the last number:
    // SIGINT then SIGTERM gives Signalled(SIGTERM).
    while (::read(static_cast<int>(notifier_->socket()), &byte, 1) == 1)
        signo = byte;
    if (signo != 0) emit Signalled(signo);
}

// For example "/p/droga.vzp" or "/p/droga.VZP" gives "/p/droga.kopia.vzp", and "/p/droga" the
// same; no path and no settings folder gives an empty path, meaning no copy.
QString RecoveryCopyPath(const QString& designPath, const QString& settingsFolder) {
    if (designPath.isEmpty()) {
        if (settingsFolder.isEmpty()) return {};
        return settingsFolder + QStringLiteral("/bez_nazwy.kopia.vzp");
    }
    QString base = designPath;
    if (base.endsWith(QStringLiteral(".vzp"), Qt::CaseInsensitive)) base.chop(4);
    return base + QStringLiteral(".kopia.vzp");
}

void HandleTerminationSignals(TerminationSignals& terminations, TWspPlan& window,
                              std::function<void(int status)> quit) {
    // With the window as context the connection goes when the window does.
    QObject::connect(&terminations, &TerminationSignals::Signalled, &window,
                     [&window, quit = std::move(quit)](int signo) {
                         const QString error = window.WriteRecoveryCopy();
                         if (!error.isEmpty())
                             std::fprintf(stderr, "Vuzazoz: %s\n", error.toUtf8().constData());
                         // SIGTERM, which is 15, ends the program with status 143.
                         quit(128 + signo);
                     });
}

QString TWspPlan::WriteRecoveryCopy() {
    // Unsaved: a step of the history since the save, or a text typed and not yet committed.
    const DesignInputs& form = ReadForm();
    // Nothing unsaved: no copy is written and there is nothing to report.
    if (!isWindowModified() && form == recorded_) return {};
    const QString path = RecoveryCopyPath(filePath_, recoveryFolder_);
    if (path.isEmpty())
        return QStringLiteral("Nie można zapisać kopii zapasowej: brak folderu ustawień.");
    // Only the settings folder is created; a named design's copy goes beside its file.
    if (filePath_.isEmpty()) QDir().mkpath(recoveryFolder_);
    const EncodedDesign encoded = EncodeDesign(form);
    if (!encoded.error.empty()) {
        return QStringLiteral("Nie można zapisać kopii zapasowej „%1”: %2.")
            .arg(PathForDisplay(path), QString::fromStdString(encoded.error));
    }
    return WriteFileReplacing(path, QByteArray::fromStdString(encoded.json));
}

bool TWspPlan::OfferRecovery(const QString& designPath) {
    const QString copy = RecoveryCopyPath(designPath, recoveryFolder_);
    // Returns true only when the copy was restored.
    if (copy.isEmpty() || !IsRegularFile(copy)) return false;
    RecoveryChoice choice = RecoveryChoice::Later;
    // A set recoveryChoice_ answers in place of the dialog.
    if (recoveryChoice_) {
        choice = recoveryChoice_(copy);
    } else {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Vuzazoz"),
                        QStringLiteral("Znaleziono kopię zapasową „%1” z niezapisanymi zmianami "
                                       "projektu %2. Przywrócić ją?")
                            .arg(PathForDisplay(copy),
                                 designPath.isEmpty()
                                     ? QStringLiteral("bez nazwy")
                                     : QStringLiteral("„%1”").arg(PathForDisplay(designPath))),
                        QMessageBox::NoButton, this);
        QPushButton* restore = box.addButton(QStringLiteral("Przywróć"), QMessageBox::AcceptRole);
        QPushButton* remove =
            box.addButton(QStringLiteral("Usuń kopię"), QMessageBox::DestructiveRole);
        QPushButton* later = box.addButton(QStringLiteral("Później"), QMessageBox::RejectRole);
        box.setDefaultButton(restore);
        // Escape or closing the box counts as Later, so the copy stays for the next start.
        box.setEscapeButton(later);
        box.exec();
        choice = box.clickedButton() == restore  ? RecoveryChoice::Restore
                 : box.clickedButton() == remove ? RecoveryChoice::Remove
                                                 : RecoveryChoice::Later;
    }
    if (choice == RecoveryChoice::Remove) {
        ::unlink(NativePath(copy).constData());
        return false;
    }
    if (choice != RecoveryChoice::Restore) return false;
    // A copy that cannot be opened is reported and left in place.
    const DesignFileResult opened = OpenDesignFile(copy, state_.sep);
    if (!opened.inputs) {
        DeliverError(opened.error);
        return false;
    }
    // The copy's design in the place of its file, unsaved: the copy goes when it is saved.
    gestures_->EndGesture();
    ApplyInputs(*opened.inputs);
    // A fileless design stays without a path; a named one takes its absolute path.
    filePath_ = designPath.isEmpty() ? QString() : AbsolutePath(designPath);
    StartHistory();
    // resetClean leaves the stack with no clean state, so undoing cannot make the window
    // unmodified before a save.
    undoStack_->resetClean();
    RecordFileStamp();
    if (!filePath_.isEmpty()) RememberRecentFile(filePath_);
    UpdateTitle();
    return true;
}

void TWspPlan::OfferRecoveryAtStart() {
    // The design without a file first, then the recent files newest first: the first copy
    // found is offered.
    QStringList designs{QString()};
    designs += recentFiles_;
    // Only the first copy found is offered, whatever is chosen; the others wait for later starts.
    for (const QString& path : designs) {
        const QString copy = RecoveryCopyPath(path, recoveryFolder_);
        if (!copy.isEmpty() && IsRegularFile(copy)) {
            OfferRecovery(path);
            return;
        }
    }
}

void TWspPlan::RemoveRecoveryCopy(const QString& designPath) {
    const QString copy = RecoveryCopyPath(designPath, recoveryFolder_);
    // A missing copy, or none for a fileless design without a settings folder, is passed over.
    if (!copy.isEmpty() && IsRegularFile(copy)) ::unlink(NativePath(copy).constData());
}

} // namespace vz
