// The locale's decimal separator and the separator normalisation of typed numbers.
#pragma once

#include <QString>

namespace vz {

// The program's decimal separator, decided here once at start-up and kept in the design
// state: the one of the default QLocale (the system locale unless a test set another
// default) when it is "," or ".", otherwise ".". When the C library's numbers carry a
// separator other than a one-byte "." or "," (a locale such as ps_AF.UTF-8), its numeric
// locale becomes "C", so that no printed number carries that separator either.
char ReadLocaleDecimalSeparator();

// Every "." and "," of a typed text becomes `sep`.
QString NormaliseSeparators(const QString& text, char sep);

} // namespace vz
