// One step of the design's undo history: the inputs before and after one user gesture.
#pragma once

#include <QUndoCommand>
#include <functional>

#include "design/design_inputs.h"

namespace vz {

class DesignChange : public QUndoCommand {
  public:
    // `apply` sets the form to given inputs and recomputes; `gesture` numbers the user's
    // gesture: changes of one gesture (a scroll-bar drag, a held key) merge into one step.
    DesignChange(DesignInputs before, DesignInputs after, long gesture,
                 std::function<void(const DesignInputs&)> apply);

    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand* other) override;
    void undo() override;
    void redo() override;

  private:
    DesignInputs before_;
    DesignInputs after_;
    long gesture_;
    std::function<void(const DesignInputs&)> apply_;
    bool done_ = true; // pushed after the change was made: the first redo has nothing to do
};

} // namespace vz

#include <QObject>

namespace vz {

// Counts the user's gestures: every release of a mouse button or of a key (not a key's
// automatic repeat) ends one. Installed on the application, it sees every window's events.
class GestureCounter : public QObject {
  public:
    using QObject::QObject;
    long Current() const { return count_; }
    // A change made by the program, not by a gesture (a file opened), closes the gesture too.
    void EndGesture() { ++count_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    long count_ = 0;
};

} // namespace vz
