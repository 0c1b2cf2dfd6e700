// The command window Komendy: the text of the drawing commands and the "Powrót" button.
#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "commands/RysKomendami.h"

class QPlainTextEdit;
class QPushButton;

namespace vz {

class TKomendy : public QDialog {
    Q_OBJECT
  public:
    explicit TKomendy(QWidget* parent = nullptr);

    QPlainTextEdit* Polecenia() const { return polecenia_; }
    QPushButton* Button1() const { return button1_; }
    // The command text as UTF-8, lines separated by line breaks.
    std::string CommandText() const;
    // The command text read into drawing steps with the decimal separator `sep`; read again
    // only after the text has changed, so a redraw does not read it anew.
    const CommandProgram& Program(char sep);
    // Grows with every change of the text: a reader keeps its copy until this moves on.
    long TextRevision() const { return textRevision_; }
    // How often the text has been read into steps (for tests and measurements).
    long ProgramReads() const { return programReads_; }

    // The editor's undo history is restarted (older steps dropped, the memory they held
    // given back) once it has taken in more than this many inserted and removed characters
    // (about 25 MB with the document's own bookkeeping), so repeated large pastes and
    // deletions do not make it grow without limit.
    static constexpr long kUndoCharacterBudget = 4'000'000;

  public slots:
    void Button1Click() { close(); }

  private:
    QPlainTextEdit* polecenia_;
    QPushButton* button1_;
    void CountUndoHistory(int charsRemoved, int charsAdded);
    void RestartUndoHistory();

    std::optional<CommandProgram> program_; // empty after every change of the text
    long undoCharacters_ = 0;               // characters the undo history has taken in
    bool undoRestartQueued_ = false;
    bool restartingUndo_ = false; // the text is being put back: no edit of the user
    char programSep_ = 0;
    long programReads_ = 0;
    long textRevision_ = 0;
};

} // namespace vz
