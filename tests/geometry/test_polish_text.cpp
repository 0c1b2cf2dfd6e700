// Polish upper-casing and the Windows-1250 code mapping used by the stroke font.
#include <QtTest>

#include "geometry/polish_text.h"

// Data-driven Qt test: each *_data slot fills a table, and the slot of the same stem runs once per
// row, fetching the columns by name.
class PolishTextTest : public QObject {
    Q_OBJECT
  private slots:
    void upperCase_data();
    void upperCase();
    void cp1250Codes_data();
    void cp1250Codes();
    void cp1250RoundTrip();
    void utf8ToCp1250();
};

void PolishTextTest::upperCase_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ascii") << "l(0,0)-(1,1)"
                           << "L(0,0)-(1,1)";
    QTest::newRow("polish lower") << "ąćęłńóśźż"
                                  << "ĄĆĘŁŃÓŚŹŻ";
    QTest::newRow("colour name") << "k(żółty)"
                                 << "K(ŻÓŁTY)";
    QTest::newRow("already upper") << "ŁUK KOŁOWY"
                                   << "ŁUK KOŁOWY";
    // Lower-case Cyrillic comes back unchanged, so the upper-casing does not raise every script.
    QTest::newRow("other script kept") << "днём 東京"
                                       << "днём 東京";
    QTest::newRow("empty") << ""
                           << "";
}

void PolishTextTest::upperCase() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The QString reaches UpperCasePolish as UTF-8 bytes in a std::string and comes back the same
    // way, so each Polish letter arrives as a multi-byte sequence.
    QCOMPARE(QString::fromStdString(vz::UpperCasePolish(text.toStdString())), expected);
}

void PolishTextTest::cp1250Codes_data() {
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<int>("code");
    // Each row pairs a character with its expected single-byte code; a code point with no code
    // expects -1.
    const struct {
        const char* name;
        char32_t cp;
        int code;
    } rows[] = {{"Ł", U'Ł', 163},      {"ł", U'ł', 179}, {"Ą", U'Ą', 165},      {"ą", U'ą', 185},
                {"Ć", U'Ć', 198},      {"ć", U'ć', 230}, {"Ę", U'Ę', 202},      {"ę", U'ę', 234},
                {"Ń", U'Ń', 209},      {"ń", U'ń', 241}, {"Ó", U'Ó', 211},      {"ó", U'ó', 243},
                {"Ś", U'Ś', 140},      {"ś", U'ś', 156}, {"Ź", U'Ź', 143},      {"ź", U'ź', 159},
                {"Ż", U'Ż', 175},      {"ż", U'ż', 191}, {"degree", U'°', 176}, {"A", U'A', 65},
                {"no code", U'東', -1}};
    // The row name is the UTF-8 text, so a failure prints the letter itself.
    for (const auto& r : rows)
        QTest::newRow(r.name) << uint(r.cp) << r.code;
}

void PolishTextTest::cp1250Codes() {
    QFETCH(uint, codePoint);
    QFETCH(int, code);
    QCOMPARE(vz::Cp1250FromUnicode(char32_t(codePoint)), code);
}

// Every byte that decodes to something other than U+FFFD, the replacement character, must encode
// back to the same byte.
void PolishTextTest::cp1250RoundTrip() {
    int defined = 0;
    for (int code = 0; code < 256; ++code) {
        char32_t cp = vz::UnicodeFromCp1250(static_cast<unsigned char>(code));
        if (cp == 0xFFFD) continue;
        ++defined;
        QCOMPARE(vz::Cp1250FromUnicode(cp), code);
    }
    QCOMPARE(defined, 251); // five bytes of the upper half are undefined
}

void PolishTextTest::utf8ToCp1250() {
    // One output byte per character: Ł and ° take their single-byte codes, while the stray 0xFF
    // byte (not valid UTF-8) and 東 (no code) each become '?'.
    auto codes = vz::Utf8ToCp1250("ŁUK Pik=12,50°\xff東");
    std::vector<unsigned char> expected = {163, 'U', 'K', ' ', 'P', 'i', 'k', '=',
                                           '1', '2', ',', '5', '0', 176, '?', '?'};
    QCOMPARE(codes, expected);
}

QTEST_APPLESS_MAIN(PolishTextTest)
#include "test_polish_text.moc"
