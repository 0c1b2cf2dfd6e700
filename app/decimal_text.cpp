// The locale's decimal separator and the separator normalisation of typed numbers.
#include "app/decimal_text.h"

#include <QLocale>
#include <clocale>
#include <cstring>

namespace vz {

namespace {

// True when the C library writes numbers with a one-byte "." or ",".
bool CLibrarySeparatorUsable() {
    const std::lconv* conv = std::localeconv();
    const char* point = conv ? conv->decimal_point : nullptr;
    return point && (std::strcmp(point, ".") == 0 || std::strcmp(point, ",") == 0);
}

} // namespace

char ReadLocaleDecimalSeparator() {
    const char sep = QLocale().decimalPoint() == QStringLiteral(",") ? ',' : '.';
    // The exact decimal expansion of shown numbers comes from printf, which writes the C
    // library's separator: one of several bytes (٫ of ps_AF) would end up in the texts.
    // The neutral numbers of the "C" locale then take its place for the whole program.
    if (!CLibrarySeparatorUsable()) std::setlocale(LC_NUMERIC, "C");
    return sep;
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
