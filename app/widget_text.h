// Texts and colours of the main window's controls: conversions and writes that touch a control
// only when its state changes.
#pragma once

#include <QColor>
#include <QLabel>
#include <QString>
#include <string>

namespace vz {

inline std::string Std(const QString& s) {
    return s.toStdString();
}
inline QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The message of a text that does not read as a number.
inline QString ConversionErrorText(const QString& text) {
    return QStringLiteral("'%1' nie jest poprawną wartością zmiennoprzecinkową").arg(text);
}

// The colour of a field that stops or empties the plan, and of the notice naming it.
inline const QColor kMarkColour(200, 0, 0);

// Captions and colours change only when they differ: an unchanged caption must not repaint
// its part of the window on every redraw (a pan redraws on every mouse move).
inline void SetLabelColour(QLabel* label, const QColor& colour) {
    if (label->palette().color(QPalette::WindowText) == colour) return;
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}
inline void SetCaption(QLabel* label, const QString& text) {
    if (label->text() != text) label->setText(text);
}

} // namespace vz
