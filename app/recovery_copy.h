// Unsaved changes kept through a termination signal: the signals turned into events of the
// event loop, and where the recovery copy of a design lies.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QSocketNotifier;

namespace vz {

class TWspPlan;

// Catches SIGTERM, SIGHUP and SIGINT while it lives. The handler itself only writes the
// signal's number into a pipe (all a handler may safely do); Signalled is emitted from the
// event loop, where the design can be saved as usual. One instance at a time.
class TerminationSignals : public QObject {
    Q_OBJECT
  public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override; // the default handlers again

  signals:
    void Signalled(int signo);

  private:
    void Drain();
    QSocketNotifier* notifier_ = nullptr;
};

// The recovery copy of the design file `designPath` lies beside it as "<name>.kopia.vzp"; that
// of a design without a file in `settingsFolder` as "bez_nazwy.kopia.vzp".
QString RecoveryCopyPath(const QString& designPath, const QString& settingsFolder);

// What the program does on a termination signal: the window writes the recovery copy of its
// unsaved changes (a failure is one line on stderr), then `quit` ends the program with
// 128 + the signal's number.
void HandleTerminationSignals(TerminationSignals& terminations, TWspPlan& window,
                              std::function<void(int status)> quit);

} // namespace vz
