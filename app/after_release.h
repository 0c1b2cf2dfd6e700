// Work that must not run while a mouse button is held: a modal box opened between a press
// and its release would swallow the release and leave the pressed control repeating.
#pragma once

#include <QObject>
#include <functional>
#include <vector>

namespace vz {

class AfterRelease : public QObject {
  public:
    explicit AfterRelease(QObject* parent = nullptr) : QObject(parent) {}

    // Runs `task` now when no mouse button is held, otherwise once the last button has been
    // released and that release has reached its control (or the application lost focus).
    void Run(std::function<void()> task);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void RunWaiting();

    std::vector<std::function<void()>> waiting_;
    bool watching_ = false;
};

} // namespace vz
