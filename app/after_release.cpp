// Work held back until the mouse buttons are up (see after_release.h).
#include "app/after_release.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTimer>

namespace vz {

void AfterRelease::Run(std::function<void()> task) {
    if (QGuiApplication::mouseButtons() == Qt::NoButton && waiting_.empty()) {
        task();
        return;
    }
    waiting_.push_back(std::move(task));
    if (!watching_) {
        QCoreApplication::instance()->installEventFilter(this);
        watching_ = true;
    }
}

bool AfterRelease::eventFilter(QObject*, QEvent* event) {
    const bool released = event->type() == QEvent::MouseButtonRelease &&
                          static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton;
    const bool deactivated = event->type() == QEvent::ApplicationStateChange &&
                             QGuiApplication::applicationState() != Qt::ApplicationActive;
    // Queued, so that the release is delivered to the pressed control first.
    if ((released || deactivated) && watching_) {
        QCoreApplication::instance()->removeEventFilter(this);
        watching_ = false;
        QTimer::singleShot(0, this, [this] { RunWaiting(); });
    }
    return false;
}

void AfterRelease::RunWaiting() {
    std::vector<std::function<void()>> tasks;
    tasks.swap(waiting_);
    for (auto& task : tasks)
        task();
}

} // namespace vz
