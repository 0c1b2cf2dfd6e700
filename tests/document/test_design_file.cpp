// The design file .vzp: exact round trips in both separators, bad files refused, safe saving.
#include <QtTest>

#include <QTemporaryDir>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "document/design_file.h"
#include "geometry/numtext.h"
#include "tests/support/file_bytes.h"

using vz::DesignInputs;
using vz::NumberInput;
using vz::OpenDesignFile;
using vz::SaveDesignFile;
using vz::SlopeEnd;
using vz::test::ReadAll;
using vz::test::WriteAll;

namespace {

// Calls `f` on every number input of `d` with a name for messages.
template <class D, class F> void ForEachNumber(D& d, F f) {
    f("point1.x", d.point1.x);
    f("point1.y", d.point1.y);
    f("vertex.x", d.vertex.x);
    f("vertex.y", d.vertex.y);
    f("point2.x", d.point2.x);
    f("point2.y", d.point2.y);
    f("radius", d.radius);
    f("a1", d.a1);
    f("a2", d.a2);
    f("speed", d.speed);
    f("k", d.k);
    f("rampGradient", d.rampGradient);
    f("b", d.b);
    f("crossFall", d.crossFall);
    f("hmin", d.hmin);
    f("hmax", d.hmax);
    f("width", d.width);
    f("widening", d.widening);
    f("slopeDistance", d.slopeDistance);
    f("slopeWidth", d.slopeWidth);
    f("hatchSpacing", d.hatchSpacing);
    f("startSlope", d.startSlope);
    f("endSlope", d.endSlope);
    f("arcCrossFall", d.arcCrossFall);
    f("before.roofFall", d.before.roofFall);
    f("before.oneWayFall", d.before.oneWayFall);
    f("after.roofFall", d.after.roofFall);
    f("after.oneWayFall", d.after.oneWayFall);
}

bool IsCoordinate(const char* name) {
    return std::strncmp(name, "point", 5) == 0 || std::strncmp(name, "vertex", 6) == 0;
}
bool IsSingle(const char* name) {
    for (const char* n :
         {"radius", "a1", "a2", "speed", "k", "rampGradient", "b", "crossFall", "hmin", "hmax"}) {
        if (std::strcmp(name, n) == 0) return true;
    }
    return false;
}

// R and A: what a road needs, at most 100 000 m either way.
bool IsRoad(const char* name) {
    return std::strcmp(name, "radius") == 0 || std::strcmp(name, "a1") == 0 ||
           std::strcmp(name, "a2") == 0;
}

// The factory design of the main window, its texts read with separator `sep`.
DesignInputs Factory(char sep) {
    const auto n = [sep](const char* text) { return vz::ReadNumberInput(text, sep); };
    DesignInputs d;
    d.point1 = {n("-265,32"), n("-181,58")};
    d.vertex = {n("47,50"), n("-5,56")};
    d.point2 = {n("75,08"), n("87,56")};
    d.radius = n("120");
    d.a1 = n("100");
    d.a2 = n("100");
    d.speed = n("50");
    d.k = n("0,5");
    d.rampGradient = n("0,009");
    d.b = n("3,00");
    d.crossFall = n("0,05");
    d.hmin = n("0,5");
    d.hmax = n("2,5");
    d.useW2 = d.useW3 = d.useW4 = d.useW5 = true;
    d.width = n("7");
    d.widening = n("0,0");
    d.slopeDistance = n("1,5");
    d.slopeWidth = n("4,0");
    d.hatchSpacing = n("2");
    d.startSlope = n("2");
    d.endSlope = n("2");
    d.arcCrossFall = n("4,0");
    d.before = {true, n("2"), n("2")};
    d.after = {true, n("2"), n("2")};
    d.switches.grid = d.switches.curbs = d.switches.slopes = d.switches.ramps = true;
    return d;
}

// The first number field in which `a` and `b` differ, for a failure's message.
QByteArray Difference(const DesignInputs& a, const DesignInputs& b) {
    std::vector<std::pair<const char*, NumberInput>> fields;
    ForEachNumber(a, [&](const char* name, const NumberInput& n) { fields.emplace_back(name, n); });
    std::size_t k = 0;
    QByteArray out;
    ForEachNumber(b, [&](const char*, const NumberInput& n) {
        const auto& [name, other] = fields[k++];
        if (out.isEmpty() && !(n == other)) {
            out = QByteArray(name) + ": \"" + QByteArray::fromStdString(other.text) + "\" " +
                  QByteArray::number(other.value.value_or(-1), 'g', 17) + " vs \"" +
                  QByteArray::fromStdString(n.text) + "\" " +
                  QByteArray::number(n.value.value_or(-1), 'g', 17);
        }
    });
    return out.isEmpty() ? QByteArray("a switch, a shape or the commands") : out;
}

// Random designs: national-grid, tiny, huge and random-bit doubles, negative zero, texts that
// do not read, every switch and shape; every number text in canonical form for `sep`.
class RandomDesigns {
  public:
    explicit RandomDesigns(unsigned seed) : random_(seed) {}

    DesignInputs Next(char sep) {
        DesignInputs d;
        ForEachNumber(d, [&](const char* name, NumberInput& n) { n = Number(name, sep); });
        d.useW2 = Coin();
        d.useW3 = Coin();
        d.useW4 = Coin();
        d.useW5 = Coin();
        d.cut = Coin();
        d.startShape = static_cast<SlopeEnd>(Pick(4));
        d.endShape = static_cast<SlopeEnd>(Pick(4));
        d.before.roof = Coin();
        d.after.roof = Coin();
        for (bool* s : {&d.switches.grid, &d.switches.pointCoordinates, &d.switches.arcCoordinates,
                        &d.switches.arcStations, &d.switches.commands, &d.switches.curbs,
                        &d.switches.slopes, &d.switches.ramps})
            *s = Coin();
        d.commands = Coin() ? std::string() : Text() + "\nL 0 0 100 100\nK czerwony\n" + Text();
        KeepTangentsShort(d, sep);
        return d;
    }

  private:
    // A file holds tangents shorter than 1000 km in all: W and Punkt 2 of points that read
    // and lie farther apart move to within 200 km of Punkt 1 in X and Y, towards zero.
    void KeepTangentsShort(DesignInputs& d, char sep) {
        vz::NumberInput* xy[] = {&d.point1.x, &d.point1.y, &d.vertex.x,
                                 &d.vertex.y, &d.point2.x, &d.point2.y};
        for (const vz::NumberInput* n : xy) {
            if (!n->value) return;
        }
        const auto legs = [&] {
            return std::hypot(*xy[2]->value - *xy[0]->value, *xy[3]->value - *xy[1]->value) +
                   std::hypot(*xy[4]->value - *xy[2]->value, *xy[5]->value - *xy[3]->value);
        };
        if (legs() < 1e6) return;
        for (int k = 2; k < 6; ++k) {
            const double from = *xy[k % 2]->value;
            const double offset = std::uniform_real_distribution<double>(0, 2e5)(random_);
            *xy[k] = CanonicalInput(from + (from > 0 ? -offset : offset), sep);
        }
    }

    bool Coin() { return random_() & 1; }
    int Pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

    // A text no number field reads: Polish letters, quotes, control characters and NUL.
    std::string Text() {
        static const char* const kTexts[] = {"",
                                             " ",
                                             "abc",
                                             "1.2.3",
                                             "12 m",
                                             "ąęłńóśźż ĄĘŁŃÓŚŹŻ",
                                             "\"cytat\" \\ /",
                                             "tab\there",
                                             "nowy\nwiersz",
                                             "\x01\x1f",
                                             "1e",
                                             "--5",
                                             "nan",
                                             "inf",
                                             "0x10",
                                             "1 000",
                                             "𝜋≈3,14"};
        std::string t = kTexts[Pick(static_cast<int>(std::size(kTexts)))];
        if (Pick(8) == 0) t += std::string("\0zero", 5);
        return t;
    }

    double Value(const char* name) {
        const double limit = IsCoordinate(name) ? 1e9
                             : IsRoad(name)     ? 1e5
                             : IsSingle(name)   ? double(std::numeric_limits<float>::max())
                                                : std::numeric_limits<double>::max();
        for (;;) {
            double v = 0;
            switch (Pick(8)) {
            case 0: // national-grid coordinates with their centimetres and beyond
                v = std::uniform_real_distribution<double>(5.0e6, 8.0e6)(random_);
                break;
            case 1:
                v = std::round(std::uniform_real_distribution<double>(-1e5, 1e5)(random_) * 100) /
                    100;
                break;
            case 2: // tiny, subnormals included
                v = std::ldexp(std::uniform_real_distribution<double>(0.5, 1)(random_),
                               -Pick(1074));
                break;
            case 3: // huge
                v = std::ldexp(std::uniform_real_distribution<double>(0.5, 1)(random_), Pick(1024));
                break;
            case 4: { // any finite bit pattern
                const std::uint64_t bits = (std::uint64_t(random_()) << 32) | random_();
                std::memcpy(&v, &bits, sizeof v);
                break;
            }
            case 5:
                v = Coin() ? -0.0 : 0.0;
                break;
            case 6:
                v = static_cast<double>(Pick(2000) - 1000);
                break;
            default:
                v = std::uniform_real_distribution<double>(-1, 1)(random_);
            }
            if (Coin()) v = -v;
            if (std::isfinite(v) && std::fabs(v) <= limit) return v;
        }
    }

    NumberInput Number(const char* name, char sep) {
        if (Pick(6) == 0) {
            NumberInput n{Text(), std::nullopt};
            if (!vz::ReadNumberInput(n.text, sep).value) return n;
        }
        return CanonicalInput(Value(name), sep);
    }

  public:
    // The text a stored number opens as: its shortest digits that read back exactly (found by
    // printf with ever more digits, independently of the writer), plain from 1e-6 to below
    // 1e21 and with an exponent outside, with separator `sep`.
    static NumberInput CanonicalInput(double v, char sep) {
        std::string text = std::signbit(v) ? "-0" : "0";
        for (int digits = 1; v != 0 && digits <= 17; ++digits) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.*e", digits - 1, v);
            text = vz::NormaliseSeparators(buf, '.'); // printf writes the C locale's separator
            if (vz::ParseDecimal(text, '.') != v) continue;
            const std::size_t e = text.find('e');
            const int exponent = std::atoi(text.c_str() + e + 1);
            if (exponent < 21 && std::fabs(v) >= 9007199254740992.0) {
                // From 2^53 every double is a whole number and every plain form as long as its
                // integer: the exact digits are the nearest of the shortest.
                std::snprintf(buf, sizeof buf, "%.0f", v); // no separator in whole numbers
                text = buf;
            } else if (exponent >= -6 && exponent < 21) {
                std::string mantissa; // the significant digits alone
                for (std::size_t k = 0; k < e; ++k) {
                    if (text[k] >= '0' && text[k] <= '9') mantissa += text[k];
                }
                std::string plain;
                if (exponent < 0) {
                    plain =
                        "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
                } else {
                    const auto whole = static_cast<std::size_t>(exponent) + 1;
                    if (mantissa.size() < whole) mantissa.append(whole - mantissa.size(), '0');
                    plain = mantissa.substr(0, whole);
                    if (mantissa.size() > whole) plain += "." + mantissa.substr(whole);
                }
                text = (v < 0 ? "-" : "") + plain;
            }
            break;
        }
        for (char& c : text) {
            if (c == '.') c = sep;
        }
        return {text, v};
    }

  private:
    std::mt19937 random_;
};

} // namespace

class DesignFileTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void randomDesignsRoundTrip_data();
    void randomDesignsRoundTrip();
    void storedDigits_data();
    void storedDigits();
    void sameBytesWhateverLocale();
    void unknownKeysIgnored();
    void badFiles_data();
    void badFiles();
    void refusedValues_data();
    void refusedValues();
    void missingFolder();
    void byteOrderMarkAccepted();
    void savedTextHasNoCommaOrNull();
    void routesRoundTrip();
    void versionOneOpensAsOneVertex();
    void onlyCheckASwitch_data();
    void onlyCheckASwitch();

  private:
    std::unique_ptr<QTemporaryDir> dir_; // a fresh folder for every row
    QTemporaryDir dataDir_;              // the files the data tables are built from
};

void DesignFileTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void DesignFileTest::randomDesignsRoundTrip_data() {
    QTest::addColumn<char>("sep");
    QTest::addColumn<char>("other");
    QTest::newRow("comma") << ',' << '.';
    QTest::newRow("point") << '.' << ',';
}

// Saving and opening give the same design back, to the last bit of every number; opened with
// the other separator the values stay and the texts change only in their separator; the
// same design typed with either separator is stored as the same bytes.
void DesignFileTest::randomDesignsRoundTrip() {
    QFETCH(char, sep);
    QFETCH(char, other);
    RandomDesigns designs(20261216);
    const QString path = dir_->filePath("projekt.vzp");
    const QString otherPath = dir_->filePath("inny.vzp");
    for (int k = 0; k < 200; ++k) {
        const DesignInputs d = designs.Next(sep);
        QCOMPARE(SaveDesignFile(path, d), QString());
        const auto opened = OpenDesignFile(path, sep);
        QVERIFY2(opened.inputs, qPrintable(opened.error));
        QVERIFY2(*opened.inputs == d, Difference(d, *opened.inputs).constData());

        const auto swapped = OpenDesignFile(path, other);
        QVERIFY2(swapped.inputs, qPrintable(swapped.error));
        DesignInputs expected = d;
        ForEachNumber(expected, [&](const char*, NumberInput& n) {
            if (!n.value) return;
            for (char& c : n.text) {
                if (c == sep) c = other;
            }
        });
        QVERIFY2(*swapped.inputs == expected, Difference(expected, *swapped.inputs).constData());
        // Negative zero survives (== does not tell it from zero).
        ForEachNumber(*swapped.inputs, [&](const char*, const NumberInput& n) {
            if (n.value && *n.value == 0) QCOMPARE(std::signbit(*n.value), n.text == "-0");
        });

        QCOMPARE(SaveDesignFile(otherPath, expected), QString());
        QCOMPARE(ReadAll(otherPath), ReadAll(path));
    }
}

void DesignFileTest::storedDigits_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("commaText");
    QTest::newRow("half") << 1000.5 << "1000.5"
                          << "1000,5";
    QTest::newRow("national grid") << 5800000.125 << "5800000.125"
                                   << "5800000,125";
    QTest::newRow("tenth") << 0.1 << "0.1"
                           << "0,1";
    QTest::newRow("sum of tenths") << 0.1 + 0.2 << "0.30000000000000004"
                                   << "0,30000000000000004";
    QTest::newRow("negative zero") << -0.0 << "-0"
                                   << "-0";
    QTest::newRow("beyond 2^53") << 9007199254740992.0 << "9007199254740992"
                                 << "9007199254740992";
    QTest::newRow("1e21") << 1e21 << "1e+21"
                          << "1e+21";
    QTest::newRow("1e-7") << 1e-7 << "1e-07"
                          << "1e-07";
    QTest::newRow("smallest normal") << 2.2250738585072014e-308 << "2.2250738585072014e-308"
                                     << "2,2250738585072014e-308";
    QTest::newRow("largest subnormal") << 2.2250738585072009e-308 << "2.225073858507201e-308"
                                       << "2,225073858507201e-308";
    QTest::newRow("smallest subnormal") << 4.9406564584124654e-324 << "5e-324"
                                        << "5e-324";
    QTest::newRow("largest double")
        << std::numeric_limits<double>::max() << "1.7976931348623157e+308"
        << "1,7976931348623157e+308";
}

// A number is stored in its shortest exact digits with a point and opens with the locale's
// separator, read back to the same double (values where a JSON reader by a double's nearest
// neighbour or an integer path would lose the bit).
void DesignFileTest::storedDigits() {
    QFETCH(double, value);
    QFETCH(QString, stored);
    QFETCH(QString, commaText);
    DesignInputs d = Factory(',');
    d.widening = {"?", value};
    const QString path = dir_->filePath("cyfry.vzp");
    QCOMPARE(SaveDesignFile(path, d), QString());
    QVERIFY(ReadAll(path).contains("\"widening\": " + stored.toUtf8() + "\n"));
    const auto opened = OpenDesignFile(path, ',');
    QVERIFY2(opened.inputs, qPrintable(opened.error));
    QCOMPARE(QString::fromStdString(opened.inputs->widening.text), commaText);
    const double back = *opened.inputs->widening.value;
    QCOMPARE(std::memcmp(&back, &value, sizeof value), 0);
}

// The bytes of a saved file do not depend on the C locale in force (a comma locale's printf
// would write "0,5").
void DesignFileTest::sameBytesWhateverLocale() {
    const DesignInputs d = RandomDesigns(7).Next(',');
    const QString c = dir_->filePath("c.vzp"), pl = dir_->filePath("pl.vzp");
    const std::string before = std::setlocale(LC_ALL, nullptr);
    QVERIFY(std::setlocale(LC_ALL, "C"));
    QCOMPARE(SaveDesignFile(c, d), QString());
    if (!std::setlocale(LC_ALL, "pl_PL.UTF-8")) QVERIFY(std::setlocale(LC_ALL, "C.UTF-8"));
    QCOMPARE(SaveDesignFile(pl, d), QString());
    std::setlocale(LC_ALL, before.c_str());
    QCOMPARE(ReadAll(pl), ReadAll(c));
}

// Keys this version does not know, at every level and of every JSON type, are passed over.
void DesignFileTest::unknownKeysIgnored() {
    const DesignInputs d = RandomDesigns(11).Next(',');
    const QString path = dir_->filePath("nowsze.vzp");
    QCOMPARE(SaveDesignFile(path, d), QString());
    QByteArray bytes = ReadAll(path);
    const QByteArray extra = "\"future\": {\"list\": [1, null, \"a\", false, {}], \"n\": -0.5},";
    for (const char* key :
         {"\"format\"", "\"point1\"", "\"x\"", "\"speed\"", "\"roof\"", "\"grid\""}) {
        const auto at = bytes.indexOf(key);
        QVERIFY(at > 0);
        bytes.insert(at, extra);
    }
    WriteAll(path, bytes);
    const auto opened = OpenDesignFile(path, ',');
    QVERIFY2(opened.inputs, qPrintable(opened.error));
    QVERIFY2(*opened.inputs == d, Difference(d, *opened.inputs).constData());
}

void DesignFileTest::badFiles_data() {
    QTest::addColumn<QByteArray>("bytes"); // the file's content; empty for the special cases
    QTest::addColumn<QString>("special");  // "dir", "missing", "fifo", "unreadable" or ""
    QTest::addColumn<QString>("fault");    // what the message must say

    DesignInputs base = Factory(',');
    base.commands = "K żółty\nL 0 0 10 10\n";
    const QString basePath = dataDir_.filePath("wzor.vzp");
    QCOMPARE(SaveDesignFile(basePath, base), QString());
    const QByteArray good = ReadAll(basePath);
    const auto replaced = [&](const char* from, const char* to) {
        QByteArray b = good;
        if (!b.contains(from)) qFatal("no %s in the file", from);
        return b.replace(from, to);
    };
    const auto row = [](const char* name, const QByteArray& bytes, const QByteArray& fault) {
        QTest::newRow(name) << bytes << QString() << QString::fromUtf8(fault);
    };

    row("empty", "", "plik jest pusty");
    row("blank", " \r\n\t", "plik jest pusty");
    row("not JSON", "projekt łuku R=120", "nie jest poprawny plik JSON");
    row("text after the data", good + "x", "dalszy tekst");
    row("missing colon", replaced("\"radius\": ", "\"radius\" "), "„:”");
    row("truncated after the brace", good.left(1), "ucięty");
    row("truncated in a key", good.left(good.indexOf("alignments") + 4), "ucięty");
    row("truncated in a number", good.left(good.indexOf("-265.32") + 3), "ucięty");
    row("truncated before the last brace", good.left(good.size() - 2), "ucięty");
    row("truncated inside a Polish letter", good.left(good.indexOf("ż") + 1), "ucięty");
    row("another format", replaced("\"vuzazoz\"", "\"drogi\""), "nie jest plik projektu");
    row("no format", replaced("\"format\"", "\"formatt\""), "brak pola format");
    row("version 3", replaced("\"version\": 2", "\"version\": 3"), "nowsza wersja");
    row("version 1.5", replaced("\"version\": 2", "\"version\": 1.5"), "nieznana wersja");
    row("version as text", replaced("\"version\": 2", "\"version\": \"2\""),
        "version powinno być liczbą");
    row("missing field", replaced("\"radius\"", "\"radiu\""),
        "brak pola alignments[0].vertices[0].radius");
    row("missing group", replaced("\"criteria\"", "\"kryteria\""),
        "brak pola alignments[0].criteria");
    row("missing switch", replaced("\"ramps\"", "\"rampy\""), "brak pola drawing.ramps");
    row("mistyped number", replaced("\"radius\": 120", "\"radius\": true"),
        "alignments[0].vertices[0].radius powinno być liczbą albo tekstem");
    row("mistyped switch", replaced("\"grid\": true", "\"grid\": 1"),
        "drawing.grid powinno być wartością true albo false");
    row("mistyped optional switch",
        replaced("\"useW5\": true", "\"useW5\": true, \"onlyCheckA\": \"tak\""),
        "alignments[0].criteria.onlyCheckA powinno być wartością true albo false");
    row("null number", replaced("\"a1\": 100", "\"a1\": null"),
        "alignments[0].vertices[0].a1 powinno");
    row("unknown shape", replaced("\"extendTop\"", "\"round\""),
        "alignments[0].slopes.startShape ma nieznaną wartość „round”");
    // A text from the file is shown on one line and cut after whole characters.
    row("unknown shape, long and on two lines",
        replaced("\"extendTop\"", ("\"a\\nb" + QString(60, QChar(0x17C)) + "\"").toUtf8()),
        "ma nieznaną wartość „a b" + QString(19, QChar(0x17C)).toUtf8() + "…” (dozwolone");
    row("coordinate beyond 1e9", replaced("-265.32", "-2e9"),
        "alignments[0].point1.x („-2e9”) jest poza zakresem ±1·10⁹ m");
    row("coordinate text beyond 1e9", replaced("-265.32", "\"1000000001\""),
        "alignments[0].point1.x");
    // R and A within what a road needs; beyond them the file is refused, naming the field.
    row("radius beyond 32 bits", replaced("\"radius\": 120", "\"radius\": 1e39"),
        "alignments[0].vertices[0].radius („1e39”) jest poza zakresem ±100 000 m");
    row("radius 3e38", replaced("\"radius\": 120", "\"radius\": 3e38"),
        "alignments[0].vertices[0].radius („3e38”) jest poza zakresem ±100 000 m");
    row("radius above 100 000", replaced("\"radius\": 120", "\"radius\": 100000.5"),
        "alignments[0].vertices[0].radius („100000");
    row("A2 below -100 000", replaced("\"a2\": 100", "\"a2\": \"-100001\""),
        "alignments[0].vertices[0].a2 („-100001”) jest poza zakresem ±100 000 m");
    row("tangents of 1000 km", replaced("-265.32", "-1000000"),
        "punkty alignments[0].point1, alignments[0].vertices[0].point i alignments[0].point2 "
        "leżą za "
        "daleko od siebie: styczne mają razem 10001");
    row("coordinates near the largest double", replaced("-265.32", "-1.7e308"),
        "alignments[0].point1.x („-1");
    row("number beyond doubles", replaced("\"radius\": 120", "\"radius\": 1e400"),
        "poza zakresem liczb zmiennoprzecinkowych");
    row("empty alignments", "{\"format\": \"vuzazoz\", \"version\": 1, \"alignments\": []}",
        "lista alignments jest pusta");
    row("two alignments", "{\"format\": \"vuzazoz\", \"version\": 1, \"alignments\": [{}, {}]}",
        "więcej niż jedną trasę");
    // A route holds 1 to 1000 vertices, each an object; its start station within its range.
    const QByteArray vertex = good.mid(good.indexOf("{", good.indexOf("\"vertices\"")),
                                       good.indexOf("]", good.indexOf("\"vertices\"")) -
                                           good.indexOf("{", good.indexOf("\"vertices\"")));
    const auto withVertices = [&](int n) {
        QByteArray list = "[";
        for (int k = 0; k < n; ++k)
            list += (k ? "," : "") + vertex.trimmed();
        const int from = good.indexOf("[", good.indexOf("\"vertices\""));
        const int to = good.indexOf("]", from) + 1;
        return QByteArray(good).replace(from, to - from, list + "]");
    };
    row("no vertex", withVertices(0),
        "trasa musi mieć od 1 do 1000 wierzchołków, a lista alignments[0].vertices ma 0");
    row("1001 vertices", withVertices(1001), "lista alignments[0].vertices ma 1001");
    row("vertices not a list", replaced("\"vertices\": [", "\"vertices\": 5, \"old\": ["),
        "pole alignments[0].vertices powinno być listą");
    row("a vertex not an object", withVertices(2).replace("\"vertices\": [", "\"vertices\": [1, "),
        "pole alignments[0].vertices[0] powinno być obiektem");
    row("start station of 1e12 m",
        replaced("\"startStation\": \"0\"", "\"startStation\": \"1000000000000\""),
        "alignments[0].startStation („1000000000000”) jest poza zakresem od 0 do 10 000 000 m");
    row("start station negative", replaced("\"startStation\": \"0\"", "\"startStation\": \"-5\""),
        "alignments[0].startStation („-5”) jest poza zakresem od 0 do 10 000 000 m");
    row("start station a number", replaced("\"startStation\": \"0\"", "\"startStation\": 0"),
        "pole alignments[0].startStation powinno być tekstem");
    row("array instead of object", "[1, 2]", "nie jest plik projektu");
    row("repeated key", replaced("\"a2\": 100", "\"a2\": 100, \"a2\": 90"), "powtórzone");
    row("non-UTF-8 byte", replaced("żółty", "\xff\xfe"), "UTF-8");
    row("surrogate in UTF-8", replaced("żółty", "\xed\xa0\x80"), "UTF-8");
    row("lone escaped surrogate", replaced("żółty", "\\ud800"), "pary zastępczej");
    // Cut between the two halves of a pair: the text ends, not a fault of the escape.
    row("truncated inside a pair of escapes", good.left(good.indexOf("żółty")) + "\\ud83d\\",
        "plik jest ucięty: dane kończą się");
    row("truncated inside an escape", good.left(good.indexOf("żółty")) + "\\u00",
        "plik jest ucięty: dane kończą się");
    row("raw newline in a text", replaced("żółty", "a\nb"), "znak sterujący");
    row("deep nesting", QByteArray(100000, '['), "zbyt głębokie zagnieżdżenie");

    QByteArray big = replaced("żółty", "");
    big.insert(big.indexOf("\"commands\": \"") + 13, QByteArray(11 * 1024 * 1024, 'L'));
    row("11 MB", big, "więcej niż dopuszczalne 10 MB");

    QTest::newRow("directory") << QByteArray() << "dir"
                               << "to jest folder";
    QTest::newRow("missing file") << QByteArray() << "missing"
                                  << "plik nie istnieje";
    QTest::newRow("unreadable") << good << "unreadable"
                                << "brak uprawnień do odczytu";
    QTest::newRow("named pipe") << QByteArray() << "fifo"
                                << "to nie jest zwykły plik, lecz potok nazwany (FIFO)";
    QTest::newRow("device") << QByteArray() << "/dev/zero"
                            << "to nie jest zwykły plik, lecz urządzenie";
}

// Every bad file gives one message naming the file and its fault, and no design.
void DesignFileTest::badFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, special);
    QFETCH(QString, fault);
    QString path = dir_->filePath("zły projekt.vzp");
    if (special.startsWith('/')) {
        path = special;
    } else if (special == "dir") {
        path = dir_->filePath("folder.vzp");
        QVERIFY(QDir().mkpath(path));
    } else if (special == "fifo") {
        // Opening a pipe for reading would wait for a writer for ever.
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (special != "missing" && !special.startsWith('/')) {
        WriteAll(path, bytes);
    }
    if (special == "unreadable") {
        if (geteuid() == 0) QSKIP("root reads every file");
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    }
    for (char sep : {',', '.'}) {
        const auto opened = OpenDesignFile(path, sep);
        QVERIFY2(!opened.inputs, qPrintable(fault));
        QVERIFY2(opened.error.startsWith(QStringLiteral("Nie można otworzyć pliku „%1”: ")
                                             .arg(QDir::toNativeSeparators(path))),
                 qPrintable(opened.error));
        QVERIFY2(opened.error.contains(fault), qPrintable(opened.error));
        QVERIFY2(opened.error.count('\n') == 0, qPrintable(opened.error));
    }
    if (special == "unreadable")
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void DesignFileTest::refusedValues_data() {
    QTest::addColumn<QString>("field"); // which input is spoilt, named as in the message
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("fault");
    constexpr double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("infinity") << "Y punktu W" << inf << "nie jest skończoną liczbą";
    QTest::newRow("minus infinity") << "Y punktu W" << -inf << "nie jest skończoną liczbą";
    QTest::newRow("NaN") << "Y punktu W" << std::numeric_limits<double>::quiet_NaN()
                         << "nie jest skończoną liczbą";
    QTest::newRow("coordinate beyond 1e9") << "Y punktu W" << 2e9 << "jest poza zakresem ±1·10⁹ m";
    QTest::newRow("radius beyond 32 bits") << "R" << 1e39 << "jest poza zakresem ±100 000 m";
    QTest::newRow("tangents of 1000 km") << "punkty 1, W i 2" << 1e6 << "leżą za daleko od siebie";
    QTest::newRow("number text not UTF-8") << "A2" << 0.0 << "nie jest poprawnym tekstem UTF-8";
    QTest::newRow("commands not UTF-8")
        << "polecenia rysunkowe" << 0.0 << "nie jest poprawnym tekstem UTF-8";
    QTest::newRow("no end shape") << "endShape" << 0.0 << "nieznany kształt końca skarpy";
}

// A design that cannot be stored is refused with a message naming the file and the field, and
// an existing file stays as it was.
void DesignFileTest::refusedValues() {
    QFETCH(QString, field);
    QFETCH(double, value);
    QFETCH(QString, fault);
    const QString path = dir_->filePath("stary.vzp");
    WriteAll(path, "poprzednia treść");
    DesignInputs d = Factory('.');
    if (field == "Y punktu W") d.vertex.y = {"2e9", value};
    if (field == "R") d.radius = {"1e39", value};
    if (field == "punkty 1, W i 2") d.point1.x = {"1000000", value};
    if (field == "A2") d.a2 = {"sto\xff", std::nullopt};
    if (field == "polecenia rysunkowe") d.commands = "K czerwony\nL 0 0 1 1 \xc5";
    if (field == "endShape") d.endShape = static_cast<SlopeEnd>(9);
    const QString error = SaveDesignFile(path, d);
    QVERIFY(error.startsWith(
        QStringLiteral("Nie można zapisać pliku „%1”: ").arg(QDir::toNativeSeparators(path))));
    QVERIFY2(error.contains(fault), qPrintable(error));
    QVERIFY2(error.contains(field), qPrintable(error));
    QCOMPARE(ReadAll(path), QByteArray("poprzednia treść"));
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{"stary.vzp"});
}

void DesignFileTest::missingFolder() {
    const QString path = dir_->filePath("nie ma/projekt.vzp");
    const QString error = SaveDesignFile(path, Factory(','));
    QVERIFY2(error.startsWith(QStringLiteral("Nie można zapisać pliku „%1”: folder „%2” nie "
                                             "istnieje.")
                                  .arg(QDir::toNativeSeparators(path),
                                       QDir::toNativeSeparators(dir_->filePath("nie ma")))),
             qPrintable(error));
    QVERIFY(!QFileInfo::exists(path));
}

// A file some editor wrote with a UTF-8 byte order mark opens as the same file without it.
void DesignFileTest::byteOrderMarkAccepted() {
    const QString plain = dir_->filePath("bez.vzp"), marked = dir_->filePath("z_bom.vzp");
    QCOMPARE(SaveDesignFile(plain, Factory(',')), QString());
    WriteAll(marked, "\xEF\xBB\xBF" + ReadAll(plain));
    const auto opened = OpenDesignFile(marked, ',');
    QVERIFY2(opened.inputs, qPrintable(opened.error));
    QVERIFY(*opened.inputs == *OpenDesignFile(plain, ',').inputs);
    // Only at the start, and only once.
    WriteAll(marked, "\xEF\xBB\xBF\xEF\xBB\xBF" + ReadAll(plain));
    QVERIFY(OpenDesignFile(marked, ',').error.contains("nie jest poprawny plik JSON"));
    WriteAll(marked, "\xEF\xBB\xBF");
    QVERIFY(OpenDesignFile(marked, ',').error.contains("plik jest pusty"));
}

// Numbers typed with a comma are stored with a point; nothing is stored as null.
void DesignFileTest::savedTextHasNoCommaOrNull() {
    DesignInputs d = Factory(',');
    d.commands = "L 0,5 1,5 10 10";
    d.a2 = {"sto", std::nullopt};
    const QString path = dir_->filePath("przecinki.vzp");
    QCOMPARE(SaveDesignFile(path, d), QString());
    const QString text = QString::fromUtf8(ReadAll(path));
    QVERIFY(!text.contains("null"));
    QVERIFY(text.contains("\"a2\": \"sto\""));
    QVERIFY(text.contains("\"x\": -265.32"));
    QVERIFY(text.contains("\"crossFall\": 0.05"));
    QVERIFY(text.contains("\"commands\": \"L 0,5 1,5 10 10\""));
    const QString numbers = text.left(text.indexOf("\"commands\""));
    QVERIFY2(!numbers.contains(QRegularExpression("\\d,\\d")), qPrintable(numbers));
}

// Routes of 1 to 6 vertices with random values and start stations typed either way: saved
// and opened, the same route back (every vertex, its order, the start station's text);
// opened with the other separator only the separators change.
void DesignFileTest::routesRoundTrip() {
    RandomDesigns designs(30);
    const char* const stations[] = {"0", "1250", "1+250,00", "12+345,678", "0,5", "abc", ""};
    const QString path = dir_->filePath("trasa.vzp");
    for (int k = 0; k < 60; ++k) {
        DesignInputs d = designs.Next(',');
        // Further vertices with another design's values, on the route's own W so that the
        // legs stay as short as the generator keeps them.
        for (int i = 0; i < k % 6; ++i) {
            const DesignInputs other = designs.Next(',');
            d.moreVertices.push_back(
                {d.vertex, other.radius, other.a1, other.a2, other.arcCrossFall, other.widening});
        }
        d.startStation = vz::ReadStationInput(stations[k % std::size(stations)], ',');
        QCOMPARE(SaveDesignFile(path, d), QString());
        const auto opened = OpenDesignFile(path, ',');
        QVERIFY2(opened.inputs, qPrintable(opened.error));
        QCOMPARE(opened.inputs->VertexCount(), d.VertexCount());
        QVERIFY2(*opened.inputs == d, Difference(d, *opened.inputs).constData());
        const auto point = OpenDesignFile(path, '.');
        QVERIFY2(point.inputs, qPrintable(point.error));
        QCOMPARE(point.inputs->startStation.value, d.startStation.value);
        QCOMPARE(QString::fromStdString(point.inputs->startStation.text),
                 QString::fromStdString(d.startStation.text).replace(',', '.'));
        for (std::size_t i = 0; i + 1 < d.VertexCount(); ++i)
            QCOMPARE(point.inputs->moreVertices[i].a2.value, d.moreVertices[i].a2.value);
    }
}

// A file of the first version (one curve, no start station) opens as the route of its one
// vertex from station 0, and is saved again as the current version.
void DesignFileTest::versionOneOpensAsOneVertex() {
    const QByteArray v1 = R"({"format": "vuzazoz", "version": 1, "alignments": [{
      "point1": {"x": -265.32, "y": -181.58}, "vertex": {"x": 47.5, "y": -5.56},
      "point2": {"x": 75.08, "y": 87.56}, "radius": 120, "a1": 100, "a2": 100,
      "criteria": {"speed": 50, "k": 0.5, "rampGradient": 0.009, "b": 3, "crossFall": 0.05,
                   "hmin": 0.5, "hmax": 2.5, "useW2": true, "useW3": true, "useW4": true,
                   "useW5": true},
      "carriageway": {"width": 7, "widening": 0},
      "slopes": {"distance": 1.5, "width": 4, "hatchSpacing": 2, "startSlope": 2, "endSlope": 2,
                 "cut": false, "startShape": "extendTop", "endShape": "extendTop"},
      "superelevation": {"arcCrossFall": 4, "before": {"roof": true, "roofFall": 2,
                         "oneWayFall": 2}, "after": {"roof": true, "roofFall": 2,
                         "oneWayFall": 2}}}],
      "drawing": {"grid": true, "pointCoordinates": false, "arcCoordinates": false,
                  "arcStations": false, "commands": false, "curbs": true, "slopes": true,
                  "ramps": true},
      "commands": ""})";
    const QString path = dir_->filePath("stary.vzp");
    WriteAll(path, v1);
    const auto opened = OpenDesignFile(path, ',');
    QVERIFY2(opened.inputs, qPrintable(opened.error));
    DesignInputs expected = Factory(',');
    // The file holds the shortest digits of each value: "47.5" where the form shows "47,50".
    for (NumberInput* n : {&expected.vertex.x, &expected.b, &expected.widening,
                           &expected.slopeWidth, &expected.arcCrossFall})
        *n = RandomDesigns::CanonicalInput(*n->value, ',');
    QVERIFY2(*opened.inputs == expected, Difference(expected, *opened.inputs).constData());
    QCOMPARE(opened.inputs->VertexCount(), std::size_t(1));
    QCOMPARE(opened.inputs->startStation.value, std::optional<double>(0));
    QCOMPARE(SaveDesignFile(path, *opened.inputs), QString());
    QVERIFY(ReadAll(path).contains("\"version\": 2"));
    QVERIFY(*OpenDesignFile(path, ',').inputs == expected);
}

void DesignFileTest::onlyCheckASwitch_data() {
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("keyRemoved");
    QTest::addColumn<bool>("opened");
    QTest::newRow("on") << true << false << true;
    QTest::newRow("off") << false << false << false;
    // A file written before the switch existed holds A within the range.
    QTest::newRow("absent") << true << true << false;
}

// "Kryteria: tylko sprawdzaj A" is kept by the file (a route's too), written only when on, so
// that a design with it off is saved as before; a file without it opens with it off.
void DesignFileTest::onlyCheckASwitch() {
    QFETCH(bool, saved);
    QFETCH(bool, keyRemoved);
    QFETCH(bool, opened);
    DesignInputs d = Factory(',');
    d.moreVertices.push_back({d.point2, d.radius, d.a1, d.a2, d.arcCrossFall, d.widening});
    d.point2 = {vz::ReadNumberInput("400", ','), vz::ReadNumberInput("90", ',')};
    d.onlyCheckA = saved;
    const QString path = dir_->filePath("sprawdzaj.vzp");
    QCOMPARE(SaveDesignFile(path, d), QString());
    QByteArray bytes = ReadAll(path);
    QCOMPARE(bytes.contains("\"onlyCheckA\": true"), saved);
    QCOMPARE(bytes.contains("onlyCheckA"), saved);
    if (keyRemoved) {
        bytes = QString::fromUtf8(bytes)
                    .remove(QRegularExpression(",\\s*\"onlyCheckA\": true"))
                    .toUtf8();
        QVERIFY(!bytes.contains("onlyCheckA"));
        WriteAll(path, bytes);
    }
    const auto back = OpenDesignFile(path, ',');
    QVERIFY2(back.inputs, qPrintable(back.error));
    QCOMPARE(back.inputs->onlyCheckA, opened);
    d.onlyCheckA = opened;
    QVERIFY2(*back.inputs == d, Difference(d, *back.inputs).constData());
}

QTEST_GUILESS_MAIN(DesignFileTest)
#include "test_design_file.moc"
