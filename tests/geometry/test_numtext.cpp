// Numbers as text under both separators: normalisation, the strict parser, masks, fixed notation.
#include <QtTest>

#include <cmath>
#include <limits>

#include "geometry/numtext.h"

using vz::FormatFixed;
using vz::FormatMask;
using vz::NormaliseSeparators;
using vz::ParseDecimal;

// Qt Test data-driven fixture: QtTest runs each X_data slot first to register columns and rows,
// then calls the matching X slot once per row, and QFETCH reads that row's columns into locals of
// the same type.
class NumTextTest : public QObject {
    Q_OBJECT
  private slots:
    void normalise_data();
    void normalise();
    void parseAccepts_data();
    void parseAccepts();
    void parseRejects_data();
    void parseRejects();
    void mask_data();
    void mask();
    void fixed_data();
    void fixed();
    void normaliseThenParseRoundTrip_data();
    void normaliseThenParseRoundTrip();
};

// The rows expect every point and every comma to become sep, however many there are. Text with no
// separator, blanks included, comes back unchanged. Normalising alone never rejects anything;
// rejection is left to ParseDecimal.
void NumTextTest::normalise_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<char>("sep");
    QTest::addColumn<QString>("expected");
    QTest::newRow("point to comma") << "2.5" << ',' << "2,5";
    QTest::newRow("comma stays") << "2,5" << ',' << "2,5";
    QTest::newRow("comma to point") << "2,5" << '.' << "2.5";
    // The grouping point is not dropped. "1.234,5" becomes "1,234,5", which the parseRejects row
    // "grouping after normalising" then refuses.
    QTest::newRow("grouping keeps two separators") << "1.234,5" << ',' << "1,234,5";
    QTest::newRow("empty") << "" << ',' << "";
    QTest::newRow("no separator") << " -12 " << '.' << " -12 ";
    QTest::newRow("mixed twice") << "1,5.0" << '.' << "1.5.0";
}

void NumTextTest::normalise() {
    QFETCH(QString, text);
    QFETCH(char, sep);
    QFETCH(QString, expected);
    // Text goes through std::string and back, so the rows hold only ASCII to keep that conversion
    // one-to-one.
    QCOMPARE(QString::fromStdString(NormaliseSeparators(text.toStdString(), sep)), expected);
}

// Only the given sep counts as the decimal mark. Blanks around the number, a leading plus sign, a
// missing integer or fractional part, and an exponent in either letter case are all accepted.
void NumTextTest::parseAccepts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<char>("sep");
    QTest::addColumn<double>("expected");
    QTest::newRow("comma decimal") << "3,5" << ',' << 3.5;
    QTest::newRow("point decimal") << "3.5" << '.' << 3.5;
    QTest::newRow("factory cell") << "-265,32" << ',' << -265.32;
    QTest::newRow("blanks around") << "   7  " << ',' << 7.0;
    QTest::newRow("plus sign") << "+2" << '.' << 2.0;
    QTest::newRow("leading separator") << ",5" << ',' << 0.5;
    QTest::newRow("trailing separator") << "5." << '.' << 5.0;
    QTest::newRow("exponent") << "1E3" << ',' << 1000.0;
    QTest::newRow("signed exponent") << "2,5e-2" << ',' << 0.025;
    QTest::newRow("largest decade") << "1e308" << '.' << 1e308;
    QTest::newRow("small normal") << "1e-308" << '.' << 1e-308;
    // Underflow and overflow are handled differently. 1e-400 lies below the smallest subnormal
    // double and is accepted as 0.0, while 1e309 in parseRejects is refused.
    QTest::newRow("underflow reads as zero") << "1e-400" << '.' << 0.0;
    QTest::newRow("zero") << "0" << ',' << 0.0;
}

void NumTextTest::parseAccepts() {
    QFETCH(QString, text);
    QFETCH(char, sep);
    QFETCH(double, expected);
    auto v = ParseDecimal(text.toStdString(), sep);
    // QVERIFY2 prints the input text when parsing fails, so a failing row names itself before the
    // value is dereferenced.
    QVERIFY2(v.has_value(), qPrintable(text));
    QCOMPARE(*v, expected);
}

// Each row must yield an empty optional. Covered here are the words nan and inf in any case, hex
// and hex-float forms, repeated or foreign separators, blank grouping, trailing text, a lone sign
// or separator, an exponent with no digits on one side, a doubled sign, and results beyond double
// range.
void NumTextTest::parseRejects_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<char>("sep");
    QTest::newRow("empty") << "" << ',';
    QTest::newRow("blanks only") << "   " << ',';
    QTest::newRow("letters") << "abc" << ',';
    QTest::newRow("nan") << "nan" << '.';
    QTest::newRow("NAN") << "NAN" << ',';
    QTest::newRow("inf") << "inf" << '.';
    QTest::newRow("infinity") << "-Infinity" << '.';
    QTest::newRow("hex") << "0x10" << '.';
    QTest::newRow("hex float") << "0x1p3" << '.';
    QTest::newRow("second separator") << "1,2,3" << ',';
    QTest::newRow("two points") << "1.2.3" << '.';
    // The other separator is refused outright, so callers must run NormaliseSeparators first when
    // the user may type either one.
    QTest::newRow("other separator") << "3,5" << '.';
    QTest::newRow("point on comma locale") << "3.5" << ',';
    QTest::newRow("grouping after normalising") << "1,234,5" << ',';
    QTest::newRow("blank grouping") << "1 000" << ',';
    QTest::newRow("trailing text") << "12a" << ',';
    QTest::newRow("separator alone") << "," << ',';
    QTest::newRow("sign alone") << "-" << ',';
    QTest::newRow("exponent without digits") << "1e" << ',';
    QTest::newRow("exponent alone") << "e5" << ',';
    QTest::newRow("double sign") << "--1" << ',';
    QTest::newRow("overflow") << "1e309" << '.';
    // Four hundred nines is roughly 1e400, which overflows just as "1e309" does.
    QTest::newRow("overflow digits") << QString(400, '9') << '.';
}

void NumTextTest::parseRejects() {
    QFETCH(QString, text);
    QFETCH(char, sep);
    QVERIFY2(!ParseDecimal(text.toStdString(), sep).has_value(), qPrintable(text));
}

// In the mask, a '0' forces a digit and a '#' after the separator is an optional place that is
// trimmed when zero. With no '0' at all, zero prints as an empty string and 0.5 as ",5". Leading
// '#' never limit the integer digits and never group them. A negative value that rounds to zero
// loses its sign.
void NumTextTest::mask_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("comma");
    QTest::newRow("scroll half") << 3.5 << "##0.0"
                                 << "3,5";
    // The product is computed in double, so the row feeds the inexact 4*0.05 rather than the
    // literal 0.2, and still expects "0,20".
    QTest::newRow("widening 0.20") << 4 * 0.05 << "########0.00"
                                   << "0,20";
    QTest::newRow("widening 2.50") << 50 * 0.05 << "########0.00"
                                   << "2,50";
    QTest::newRow("widening zero") << 0.0 << "########0.00"
                                   << "0,00";
    QTest::newRow("range low") << 72.93252 << "###########0.00"
                               << "72,93";
    QTest::newRow("range high") << 100.9076 << "###########0.00"
                                << "100,91";
    QTest::newRow("optional integer half") << 0.5 << "#####.##"
                                           << ",5";
    QTest::newRow("optional integer zero") << 0.0 << "#####.##"
                                           << "";
    QTest::newRow("optional decimals trimmed") << 48.6489 << "#####.##"
                                               << "48,65";
    QTest::newRow("negative rounds to zero") << -0.001 << "####0.00"
                                             << "0,00";
    QTest::newRow("negative crossfall zero") << -0.04 << "#0.0"
                                             << "0,0";
    QTest::newRow("negative kept") << -3.0 << "#0.0"
                                   << "-3,0";
    QTest::newRow("degrees") << 57.295827908797776 << "####0.00"
                             << "57,30";
    QTest::newRow("radians") << 1.0 << "####0.000"
                             << "1,000";
    // "0.00###" forces two places and allows three more. So 0.770318 rounds to five places, giving
    // 0,77032, while 0.5 trims only down to the two forced places, giving 0,50.
    QTest::newRow("gamma optional places") << 0.770318 << "####0.00###"
                                           << "0,77032";
    QTest::newRow("gamma trailing zeros") << 0.5 << "####0.00###"
                                          << "0,50";
    // Rounding goes half away from zero on the stored binary value. 0.125 is exact and rounds up
    // to 0,13 (and to -0,13 for the negative), but 2.675 is stored slightly below the tie and so
    // gives 2,67.
    QTest::newRow("exact tie away from zero") << 0.125 << "##0.00"
                                              << "0,13";
    QTest::newRow("negative exact tie") << -0.125 << "##0.00"
                                        << "-0,13";
    QTest::newRow("binary below tie") << 2.675 << "##0.00"
                                      << "2,67";
    QTest::newRow("carry into integer") << 9.996 << "#0.00"
                                        << "10,00";
    QTest::newRow("more digits than mask") << 123456.0 << "#0.0"
                                           << "123456,0";
    QTest::newRow("no grouping") << 1234567.891 << "#######0.00"
                                 << "1234567,89";
    QTest::newRow("huge") << 1e20 << "####0.00"
                          << "100000000000000000000,00";
    QTest::newRow("tiny rounds to zero") << 1e-30 << "#0.0"
                                         << "0,0";
    QTest::newRow("tiny tie below a cent") << 0.005 << "##0.00"
                                           << "0,01"; // 0.005000000000000000104
    QTest::newRow("station") << 420.2649 << "###0.00"
                             << "420,26";
    QTest::newRow("ten places") << -181.58 << "#########0.00"
                                << "-181,58";
    QTest::newRow("nan") << std::nan("") << "####0.00"
                         << "NAN";
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << "#0.0"
                                    << "-INF";
}

// Each row is checked under both separators. The point expectation replaces every comma in the
// comma string, so expected strings may contain a comma only as the decimal mark; NAN and -INF
// contain none.
void NumTextTest::mask() {
    QFETCH(double, value);
    QFETCH(QString, mask);
    QFETCH(QString, comma);
    QCOMPARE(QString::fromStdString(FormatMask(value, mask.toStdString(), ',')), comma);
    QString point = comma;
    point.replace(',', '.');
    QCOMPARE(QString::fromStdString(FormatMask(value, mask.toStdString(), '.')), point);
}

// The rows expect the value to be rounded to precision significant digits first and then printed
// with decimals places. 12345.678 at precision 6 becomes 12345.7, shown as "12345,70". When the
// integer part needs more digits than precision, exponent form is used with trailing zeros
// dropped: 1234567.891 becomes 1,23457E6.
void NumTextTest::fixed_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QString>("comma");
    QTest::newRow("status quarter") << -0.25 << 2 << 6 << "-0,25";
    QTest::newRow("status zero") << 0.0 << 2 << 6 << "0,00";
    QTest::newRow("negative to zero") << -0.001 << 2 << 6 << "0,00";
    QTest::newRow("exponent beyond precision") << 1234567.891 << 2 << 6 << "1,23457E6";
    QTest::newRow("exponent drops zeros") << 1e9 << 2 << 6 << "1E9";
    QTest::newRow("negative exponent form") << -5800000.0 << 2 << 6 << "-5,8E6";
    QTest::newRow("rounds to precision first") << 12345.678 << 2 << 6 << "12345,70";
    // Rounding 999999.996 to six significant digits gives 1000000. That has seven integer digits,
    // so the exponent form 1E6 is used rather than fixed notation.
    QTest::newRow("carry to seven digits") << 999999.996 << 2 << 6 << "1E6";
    QTest::newRow("centre note") << 76.77881 << 2 << 10 << "76,78";
    QTest::newRow("survey coordinate") << 5800000.123 << 2 << 10 << "5800000,12";
    QTest::newRow("negative cell") << -265.32 << 2 << 10 << "-265,32";
    // 0.004 rounds to zero at two places, and 0.125 is an exact tie that rounds away from zero,
    // giving 0,13.
    QTest::newRow("small fraction") << 0.004 << 2 << 10 << "0,00";
    QTest::newRow("half cent") << 0.125 << 2 << 10 << "0,13";
    QTest::newRow("nan") << std::nan("") << 2 << 6 << "NAN";
}

// The same two-separator check as mask(): the comma expectation as given, and the point form
// derived from it by replacement.
void NumTextTest::fixed() {
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(int, precision);
    QFETCH(QString, comma);
    QCOMPARE(QString::fromStdString(FormatFixed(value, decimals, precision, ',')), comma);
    QString point = comma;
    point.replace(',', '.');
    QCOMPARE(QString::fromStdString(FormatFixed(value, decimals, precision, '.')), point);
}

// A number typed with either separator must parse to 12.5 whichever separator it is normalised to.
// Inputs holding two separators end up with two identical marks after normalising and are refused.
void NumTextTest::normaliseThenParseRoundTrip_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("parses");
    QTest::newRow("12,5") << "12,5" << true;
    QTest::newRow("12.5") << "12.5" << true;
    QTest::newRow("1.2.3") << "1.2.3" << false;
    QTest::newRow("1.234,5") << "1.234,5" << false;
}

void NumTextTest::normaliseThenParseRoundTrip() {
    QFETCH(QString, typed);
    QFETCH(bool, parses);
    // Looping over both targets shows the outcome does not depend on which separator the locale
    // uses.
    for (char sep : {',', '.'}) {
        auto v = ParseDecimal(NormaliseSeparators(typed.toStdString(), sep), sep);
        QCOMPARE(v.has_value(), parses);
        // *v is read only when a value is expected, since dereferencing an empty optional is
        // undefined.
        if (parses) QCOMPARE(*v, 12.5);
    }
}

// The macro builds main without a QApplication. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp rather than in a header.
QTEST_APPLESS_MAIN(NumTextTest)
#include "test_numtext.moc"
