// The locale's decimal separator and the separator normalisation of typed numbers.
#include "app/decimal_text.h"

#include <QLocale>

namespace vz {

char ReadLocaleDecimalSeparator() {
    QString point = QLocale().decimalPoint();
    if (point == QStringLiteral(",")) return ',';
    return '.';
}

QString NormaliseSeparators(const QString& text, char sep) {
    QString out = text;
    const QChar s = QLatin1Char(sep);
    for (QChar& c : out) {
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) c = s;
    }
    return out;
}

} // namespace vz
