// The command window Komendy: the text of the drawing commands and the "Powrót" button.
#include "commands/TKomendy.h"

#include <QFont>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

namespace vz {

TKomendy::TKomendy(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Komendy"));
    setWindowTitle(QStringLiteral("Komendy"));
    setModal(true);
    move(295, 37);
    setFixedSize(519, 609);
    polecenia_ = new QPlainTextEdit(this);
    polecenia_->setObjectName(QStringLiteral("Polecenia"));
    polecenia_->setGeometry(0, 0, 433, 609);
    QFont mono;
    mono.setFamilies({QStringLiteral("Courier New"), QStringLiteral("DejaVu Sans Mono")});
    mono.setStyleHint(QFont::TypeWriter);
    mono.setFixedPitch(true);
    mono.setPixelSize(13);
    polecenia_->setFont(mono);
    polecenia_->setLineWrapMode(QPlainTextEdit::NoWrap);
    button1_ = new QPushButton(QStringLiteral("Powrót"), this);
    button1_->setObjectName(QStringLiteral("Button1"));
    button1_->setGeometry(440, 576, 75, 25);
    connect(button1_, &QPushButton::clicked, this, &TKomendy::Button1Click);
    connect(polecenia_->document(), &QTextDocument::contentsChanged, this, [this] {
        program_.reset();
        ++textRevision_;
    });
    connect(polecenia_->document(), &QTextDocument::contentsChange, this,
            [this](int, int removed, int added) { CountUndoHistory(removed, added); });
}

void TKomendy::CountUndoHistory(int charsRemoved, int charsAdded) {
    if (restartingUndo_) return;
    undoCharacters_ += static_cast<long>(charsRemoved) + charsAdded;
    if (undoCharacters_ <= kUndoCharacterBudget || undoRestartQueued_) return;
    // Restarted once the edit in progress has ended, never in the middle of it.
    undoRestartQueued_ = true;
    QMetaObject::invokeMethod(this, &TKomendy::RestartUndoHistory, Qt::QueuedConnection);
}

void TKomendy::RestartUndoHistory() {
    // The document keeps every text it was ever given for its undo steps, even after they are
    // dropped: it is built afresh from its own text (undo off meanwhile), with the caret, the
    // selection and the scroll position as they were and the steps read from the text kept.
    QTextDocument* document = polecenia_->document();
    const QString text = document->toPlainText();
    const QTextCursor cursor = polecenia_->textCursor();
    const int anchor = cursor.anchor(), position = cursor.position();
    const int across = polecenia_->horizontalScrollBar()->value();
    const int down = polecenia_->verticalScrollBar()->value();
    std::optional<CommandProgram> program = std::move(program_);
    restartingUndo_ = true;
    document->setUndoRedoEnabled(false);
    document->setPlainText(text);
    document->setUndoRedoEnabled(true);
    restartingUndo_ = false;
    program_ = std::move(program);
    QTextCursor restored(document);
    restored.setPosition(anchor);
    restored.setPosition(position, QTextCursor::KeepAnchor);
    polecenia_->setTextCursor(restored);
    polecenia_->horizontalScrollBar()->setValue(across);
    polecenia_->verticalScrollBar()->setValue(down);
    undoCharacters_ = 0;
    undoRestartQueued_ = false;
}

std::string TKomendy::CommandText() const {
    return polecenia_->toPlainText().toStdString();
}

const CommandProgram& TKomendy::Program(char sep) {
    if (!program_ || programSep_ != sep) {
        program_ = ReadCommandProgram(CommandText(), sep);
        programSep_ = sep;
        ++programReads_;
    }
    return *program_;
}

} // namespace vz
