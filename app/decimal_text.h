// The locale's decimal separator and the separator normalisation of typed numbers.
#pragma once

#include <QString>

namespace vz {

// The decimal separator of the default QLocale (the system locale unless a test set
// another default); read once at start-up and kept in the design state. A locale whose
// separator is neither "." nor "," counts as ".".
char ReadLocaleDecimalSeparator();

// Every "." and "," of a typed text becomes `sep`.
QString NormaliseSeparators(const QString& text, char sep);

} // namespace vz
