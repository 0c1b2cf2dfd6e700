// Parsing of the "L", "O" and "K" command lines and the UTF-8 character count of the command text.
#include <QtTest>

#include <string>

#include "commands/RysKomendami.h"

using namespace vz;

namespace {

// Every number reads the same whatever the locale's separator is.
const char kSeparators[] = {'.', ','};

// Builds the string from the pointer and an explicit size rather than reading up to a NUL, so
// every byte reaches the parser unchanged, including multi-byte UTF-8 letters and stray bytes such
// as \xff.
std::string Text(const QByteArray& bytes) {
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace

// Data-driven QtTest slots: each _data slot declares columns and adds rows, then QtTest runs the
// matching slot once per row, and QFETCH reads that row's values.
class CommandParseTest : public QObject {
    Q_OBJECT
  private slots:
    void lineCommand_data();
    void lineCommand();
    void circleCommand_data();
    void circleCommand();
    void colourCommand_data();
    void colourCommand();
    void characterCount_data();
    void characterCount();
};

// Expected fields of ParseLineCommand per input. X runs to the first comma and Y takes the rest up
// to ')', so "L(1,5,2)" gives X 1 and Y 5.2, while "L(1.5,2,5)" gives X 1.5 and Y 2.5.
void CommandParseTest::lineCommand_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("firstMissing");
    QTest::addColumn<bool>("secondMissing");
    QTest::addColumn<double>("x1");
    QTest::addColumn<double>("y1");
    QTest::addColumn<double>("x2");
    QTest::addColumn<double>("y2");

    QTest::newRow("new line") << QByteArray("L(1,2)-(3,4)") << true << false << false << 1.0 << 2.0
                              << 3.0 << 4.0;
    QTest::newRow("negative and exponent") << QByteArray("L(-1E2,+2.5)-(-0.5,3E-1)") << true
                                           << false << false << -100.0 << 2.5 << -0.5 << 0.3;
    QTest::newRow("continues from pen")
        << QByteArray("L-(3,4)") << true << true << false << 0.0 << 0.0 << 3.0 << 4.0;
    QTest::newRow("comma in Y is decimal")
        << QByteArray("L(1.5,2,5)-(3,4)") << true << false << false << 1.5 << 2.5 << 3.0 << 4.0;
    QTest::newRow("comma after X ends X")
        << QByteArray("L(1,5,2)-(3,4)") << true << false << false << 1.0 << 5.2 << 3.0 << 4.0;
    QTest::newRow("spaces anywhere") << QByteArray("L ( 1 . 5 , 2 ) - ( 3 , 4 ) ") << true << false
                                     << false << 1.5 << 2.0 << 3.0 << 4.0;
    // The single character between the points may be anything but '(' and the end of the line.
    // Here '(' follows at once, so the second point counts as missing and its coordinates stay 0.
    QTest::newRow("paren after first point is c")
        << QByteArray("L(0,0)(10,10)") << true << false << true << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("nothing after first point")
        << QByteArray("L(7,8)") << true << false << true << 7.0 << 8.0 << 0.0 << 0.0;
    // Ż is two bytes in UTF-8 yet still passes as the one connecting character, whereas "--" in
    // the last valid row leaves the second point missing.
    QTest::newRow("polish letter as c")
        << QByteArray("L(1,2)Ż(3,4)") << true << false << false << 1.0 << 2.0 << 3.0 << 4.0;
    QTest::newRow("text after second point ignored")
        << QByteArray("L(1,2)-(3,4)XYZ(9") << true << false << false << 1.0 << 2.0 << 3.0 << 4.0;
    QTest::newRow("bare letter") << QByteArray("L") << true << true << true << 0.0 << 0.0 << 0.0
                                 << 0.0;
    QTest::newRow("two characters between points")
        << QByteArray("L(1,2)--(3,4)") << true << false << true << 1.0 << 2.0 << 0.0 << 0.0;

    // Rejected lines keep whatever coordinates were read before the failure. For example, "L(1,2"
    // stores x1 = 1 but not y1, and "L(1,2)-(3,4" keeps both first coordinates and x2 = 3.
    QTest::newRow("open paren only")
        << QByteArray("L(") << false << true << true << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("no closing paren")
        << QByteArray("L(1,2") << false << true << true << 1.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("letter in X") << QByteArray("L(A,2)-(3,4)") << false << true << true << 0.0
                                 << 0.0 << 0.0 << 0.0;
    QTest::newRow("empty Y") << QByteArray("L(1,)-(3,4)") << false << true << true << 1.0 << 0.0
                             << 0.0 << 0.0;
    QTest::newRow("two separators in Y")
        << QByteArray("L(1,2.5,0)-(3,4)") << false << true << true << 1.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("second point cut")
        << QByteArray("L(1,2)-(3,4") << false << false << true << 1.0 << 2.0 << 3.0 << 0.0;
    QTest::newRow("X beyond double range")
        << QByteArray("L(1E400,0)-(3,4)") << false << true << true << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("stacked parens")
        << QByteArray("L((((") << false << true << true << 0.0 << 0.0 << 0.0 << 0.0;
    // Digits outside ASCII and stray non-UTF-8 bytes inside a number make the line invalid rather
    // than being skipped.
    QTest::newRow("arabic-indic digits") << QByteArray("L(\xd9\xa3,\xd9\xa4)-(1,1)") << false
                                         << true << true << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("stray byte in number")
        << QByteArray("L(1\xff,2)-(3,4)") << false << true << true << 0.0 << 0.0 << 0.0 << 0.0;
}

// Each row is parsed with both separators and must give the same result both times, so the
// separator passed in never changes how these lines read.
void CommandParseTest::lineCommand() {
    QFETCH(QByteArray, line);
    QFETCH(bool, valid);
    QFETCH(bool, firstMissing);
    QFETCH(bool, secondMissing);
    QFETCH(double, x1);
    QFETCH(double, y1);
    QFETCH(double, x2);
    QFETCH(double, y2);
    for (char sep : kSeparators) {
        const LineCommand cmd = ParseLineCommand(Text(line), sep);
        QCOMPARE(cmd.valid, valid);
        QCOMPARE(cmd.firstPointMissing, firstMissing);
        QCOMPARE(cmd.secondPointMissing, secondMissing);
        QCOMPARE(cmd.x1, x1);
        QCOMPARE(cmd.y1, y1);
        QCOMPARE(cmd.x2, x2);
        QCOMPARE(cmd.y2, y2);
    }
}

// Circle lines take the form centre, one arbitrary character, then radius. "O(1.5,2,5),3,25" reads
// as X 1.5, Y 2.5, radius 3.25. Nothing after the letter, or no '(' right after it, sets
// repeatsLast instead.
void CommandParseTest::circleCommand_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("repeatsLast");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("radius");

    QTest::newRow("usual form") << QByteArray("O(0,0),50") << true << false << 0.0 << 0.0 << 50.0;
    QTest::newRow("comma in Y and R")
        << QByteArray("O(1.5,2,5),3,25") << true << false << 1.5 << 2.5 << 3.25;
    QTest::newRow("any character as c")
        << QByteArray("O(-10,20)R7.5") << true << false << -10.0 << 20.0 << 7.5;
    QTest::newRow("polish letter as c")
        << QByteArray("O(1,2)Ł5") << true << false << 1.0 << 2.0 << 5.0;
    QTest::newRow("spaces removed")
        << QByteArray("O ( 1 , 2 ) , 1 0") << true << false << 1.0 << 2.0 << 10.0;
    QTest::newRow("bare letter repeats") << QByteArray("O") << true << true << 0.0 << 0.0 << 0.0;
    QTest::newRow("no paren after letter repeats")
        << QByteArray("O-(1,2),3") << true << true << 0.0 << 0.0 << 0.0;

    // Invalid circles keep the centre values read before the failure. Any trailing text after the
    // radius, or a missing connecting character, rejects the line.
    QTest::newRow("no radius") << QByteArray("O(1,2)") << false << false << 1.0 << 2.0 << 0.0;
    QTest::newRow("empty radius") << QByteArray("O(1,2),") << false << false << 1.0 << 2.0 << 0.0;
    QTest::newRow("no c before radius")
        << QByteArray("O(1,2)50X") << false << false << 1.0 << 2.0 << 0.0;
    QTest::newRow("radius with trailing text")
        << QByteArray("O(1,2),5M") << false << false << 1.0 << 2.0 << 0.0;
    QTest::newRow("centre cut") << QByteArray("O(1,2") << false << false << 1.0 << 0.0 << 0.0;
    QTest::newRow("open paren only") << QByteArray("O(") << false << false << 0.0 << 0.0 << 0.0;
    QTest::newRow("empty numbers") << QByteArray("O(,),") << false << false << 0.0 << 0.0 << 0.0;
    QTest::newRow("chinese centre")
        << QByteArray("O(\xe4\xb8\xad,\xe6\x96\x87),5") << false << false << 0.0 << 0.0 << 0.0;
}

void CommandParseTest::circleCommand() {
    QFETCH(QByteArray, line);
    QFETCH(bool, valid);
    QFETCH(bool, repeatsLast);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, radius);
    for (char sep : kSeparators) {
        const CircleCommand cmd = ParseCircleCommand(Text(line), sep);
        QCOMPARE(cmd.valid, valid);
        QCOMPARE(cmd.repeatsLast, repeatsLast);
        QCOMPARE(cmd.x, x);
        QCOMPARE(cmd.y, y);
        QCOMPARE(cmd.radius, radius);
    }
}

// The expected values put red in the low byte and blue in the third. For example, RED is 255 =
// 0x0000FF and NAVY is 8388608 = 0x800000.
void CommandParseTest::colourCommand_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<uint>("colour");

    const struct {
        const char* name;
        uint colour;
    } names[] = {
        {"ŻÓŁTY", 65535},    {"ŻOŁTY", 65535}, {"ZOŁTY", 65535},       {"ZÓŁTY", 65535},
        {"CZERWONY", 255},   {"RED", 255},     {"NIEBIESKI", 8388608}, {"NAVY", 8388608},
        {"ZIELONY", 32768},  {"GREEN", 32768}, {"BIAŁY", 16777215},    {"BIALY", 16777215},
        {"WHITE", 16777215}, {"CZARNY", 0},    {"BLACK", 0},
    };
    // Each name is wrapped as "K(name)", so every spelling in the table, including the yellow one
    // with or without either diacritic, must be accepted.
    for (const auto& n : names) {
        QTest::newRow(n.name) << (QByteArray("K(") + n.name + ")") << true << n.colour;
    }
    QTest::newRow("spaces inside name") << QByteArray("K ( R E D )") << true << 255u;
    QTest::newRow("text after paren ignored") << QByteArray("K(GREEN)XYZ") << true << 32768u;

    // The parser matches names exactly and case-sensitively: a name with both diacritics dropped,
    // lower case, an extra letter or a prefix of a name are all rejected.
    QTest::newRow("no diacritics at all") << QByteArray("K(ZOLTY)") << false << 0u;
    QTest::newRow("lower case not matched") << QByteArray("K(red)") << false << 0u;
    QTest::newRow("no closing paren") << QByteArray("K(RED") << false << 0u;
    QTest::newRow("no paren") << QByteArray("KRED") << false << 0u;
    QTest::newRow("empty name") << QByteArray("K()") << false << 0u;
    QTest::newRow("open paren only") << QByteArray("K(") << false << 0u;
    QTest::newRow("name with suffix") << QByteArray("K(REDD)") << false << 0u;
    QTest::newRow("name prefix") << QByteArray("K(BIA)") << false << 0u;
}

// The colour is compared only for valid rows, since rejected rows give no expected value. There is
// no separator loop because ParseColourCommand takes no separator.
void CommandParseTest::colourCommand() {
    QFETCH(QByteArray, line);
    QFETCH(bool, valid);
    QFETCH(uint, colour);
    const ColourCommand cmd = ParseColourCommand(Text(line));
    QCOMPARE(cmd.valid, valid);
    if (valid) QCOMPARE(uint(cmd.colour), colour);
}

// Counts UTF-8 characters, not bytes. "K(ŻÓŁTY)" is 11 bytes but 8 characters. Each stray byte
// counts as one, a lead byte cut off at the end counts as one, and a lead byte followed by ASCII
// does not swallow the ASCII byte, so "\xc5L" gives 2.
void CommandParseTest::characterCount_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("count");
    QTest::newRow("empty") << QByteArray("") << 0;
    QTest::newRow("ascii") << QByteArray("L(0,0)") << 6;
    QTest::newRow("polish letters") << QByteArray("K(ŻÓŁTY)") << 8;
    QTest::newRow("three and four byte") << QByteArray("\xe4\xb8\xad\xf0\x9f\x98\x80") << 2;
    QTest::newRow("stray bytes count one each") << QByteArray("\xff\x80L") << 3;
    QTest::newRow("cut sequence") << QByteArray("A\xc5") << 2;
    QTest::newRow("lead byte before ascii") << QByteArray("\xc5L") << 2;
}

// The count is compared as std::size_t to match the return type of CharacterCount.
void CommandParseTest::characterCount() {
    QFETCH(QByteArray, text);
    QFETCH(int, count);
    QCOMPARE(CharacterCount(Text(text)), std::size_t(count));
}

// Builds main without creating a QApplication. The following .moc include supplies the meta-object
// code that Q_OBJECT needs for a class defined in this .cpp file.
QTEST_APPLESS_MAIN(CommandParseTest)
#include "test_command_parse.moc"
