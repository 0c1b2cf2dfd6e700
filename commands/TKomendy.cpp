// The command window Komendy: the text of the drawing commands and the "Powrót" button.
#include "commands/TKomendy.h"

#include <QFont>
#include <QPlainTextEdit>
#include <QPushButton>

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
}

std::string TKomendy::CommandText() const { return polecenia_->toPlainText().toStdString(); }

} // namespace vz
