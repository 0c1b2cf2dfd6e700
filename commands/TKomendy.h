// The command window Komendy: the text of the drawing commands and the "Powrót" button.
#pragma once

#include <QDialog>
#include <string>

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

public slots:
    void Button1Click() { close(); }

private:
    QPlainTextEdit* polecenia_;
    QPushButton* button1_;
};

} // namespace vz
