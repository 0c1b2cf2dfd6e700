// One step of the design's undo history: merging the changes of one gesture, undo and redo.
#include "app/undo_history.h"

#include "design/step_name.h"

namespace vz {

DesignChange::DesignChange(DesignInputs before, DesignInputs after, long gesture,
                           std::function<void(const DesignInputs&)> apply)
    : before_(std::move(before)), after_(std::move(after)), gesture_(gesture),
      apply_(std::move(apply)) {
    setText(QString::fromStdString(StepName(before_, after_)));
}

bool DesignChange::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const DesignChange*>(other);
    if (next->gesture_ != gesture_) return false;
    after_ = next->after_;
    setText(QString::fromStdString(StepName(before_, after_)));
    // A drag that ends where it began changed nothing: the step goes.
    setObsolete(after_ == before_);
    return true;
}

void DesignChange::undo() {
    apply_(before_);
}

void DesignChange::redo() {
    if (done_) {
        done_ = false;
        return;
    }
    apply_(after_);
}

} // namespace vz

#include <QEvent>
#include <QKeyEvent>

namespace vz {

bool GestureCounter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) ++count_;
    if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
        ++count_;
    return QObject::eventFilter(watched, event);
}

} // namespace vz
