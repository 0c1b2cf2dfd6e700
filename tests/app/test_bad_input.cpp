// Every input field against a table of bad and odd texts: each gives the behaviour its field
// defines (invalid design, fallback value, or one error message), the program neither crashes
// nor hangs, the typed text stays as typed (separators normalised where the program does), the
// status bar names the field that empties or holds back the plan, and no "NAN" or "INF" ever
// reaches the window. Every numeric field reads a decimal typed with either separator.
#include <QElapsedTimer>
#include <QtTest>
#include <cmath>
#include <optional>

#include "geometry/criteria.h"
#include "geometry/numtext.h"
#include "window_fixture.h"

using namespace vz;
using vz::test::WindowFixture;

namespace {

enum class Kind {
    Geometry,  // read by the validation: a text that is no number empties the plan
    Positive,  // the same, and a value of zero or below (or none in 32 bits) too
    Arc,       // E_SpLuk: one conversion message, the plan held back
    Slope,     // a fallback value of the slope group
    CrossFall, // a fallback pair 2 / -2
};

struct Field {
    const char* name;
    Kind kind;
    const char* fallbackText; // for Slope and CrossFall: the text whose value the fallback is
    const char* caption;      // for Geometry and Positive: the name the status bar gives
    const char* decimal;      // a usable value with a fraction, written with a point
};

const Field kFields[] = {
    {"Wsp 1,1", Kind::Geometry, nullptr, "Punkt 1 X", "-265.32"},
    {"Wsp 2,1", Kind::Geometry, nullptr, "Punkt 1 Y", "-181.58"},
    {"Wsp 1,2", Kind::Geometry, nullptr, "Punkt W X", "47.50"},
    {"Wsp 2,2", Kind::Geometry, nullptr, "Punkt W Y", "-5.56"},
    {"Wsp 1,3", Kind::Geometry, nullptr, "Punkt 2 X", "75.08"},
    {"Wsp 2,3", Kind::Geometry, nullptr, "Punkt 2 Y", "87.56"},
    {"promien", Kind::Positive, nullptr, "R", "120.5"},
    {"ParametrA1", Kind::Geometry, nullptr, "A1", "100.5"},
    {"ParametrA2", Kind::Geometry, nullptr, "A2", "99.5"},
    {"Odsun_Hmin", Kind::Positive, nullptr, "Hmin", "0.6"},
    {"Odsun_Hmax", Kind::Positive, nullptr, "Hmax", "2.4"},
    {"Szerokosc", Kind::Geometry, nullptr, "Szerokość", "7.5"},
    {"Poszerzenie", Kind::Geometry, nullptr, "Poszerzenie", "0.5"},
    {"VP_predkosc", Kind::Positive, nullptr, "Pręd. proj.", "50.5"},
    {"param_k", Kind::Positive, nullptr, "k", "0.6"},
    {"param_b", Kind::Positive, nullptr, "b", "3.25"},
    {"Param_i", Kind::Positive, nullptr, "i", "0.04"},
    {"E_SpLuk", Kind::Arc, nullptr, nullptr, "4.5"},
    {"E_SzerS", Kind::Slope, "4", nullptr, "4.5"},
    {"E_OdlKres", Kind::Slope, "2", nullptr, "2.5"},
    {"E_SkosS", Kind::Slope, "2", nullptr, "2.5"},
    {"E_SkosK", Kind::Slope, "2", nullptr, "1.5"},
    {"E_OdlOs", Kind::Slope, nullptr, nullptr, "2.5"},
    {"E_Dasz1", Kind::CrossFall, "2", nullptr, "2.5"},
    {"E_Jedn1", Kind::CrossFall, nullptr, nullptr, "1.5"},
    {"E_Dasz2", Kind::CrossFall, "2", nullptr, "3.5"},
    {"E_Jedn2", Kind::CrossFall, nullptr, nullptr, "-2.5"},
};

const char* const kTexts[] = {"",      "abc",    "1,2,3", "1.2.3", "nan",  "inf",    "-0",
                              "1e308", "1e-308", "0",     "-5",    "-120", "   7  ", "1e38"};

QString GetText(WindowFixture& fx, const QString& name) {
    if (name.startsWith("Wsp")) return fx.w().Cell(name.mid(4, 1).toInt(), name.mid(6, 1).toInt());
    if (auto* e = fx.w().findChild<QLineEdit*>(name); e && !qobject_cast<QComboBox*>(e->parent()))
        return e->text();
    return fx.w().findChild<QComboBox*>(name)->currentText();
}

void SetText(WindowFixture& fx, const QString& name, const QString& text) {
    if (name.startsWith("Wsp"))
        return fx.w().SetCell(name.mid(4, 1).toInt(), name.mid(6, 1).toInt(), text);
    if (auto* c = fx.w().findChild<QComboBox*>(name)) {
        QSignalBlocker block(c); // the design-speed handler is a handler of its own
        return c->setEditText(text);
    }
    fx.w().findChild<QLineEdit*>(name)->setText(text);
}

QWidget* Control(WindowFixture& fx, const QString& name) {
    return fx.w().findChild<QWidget*>(name);
}

// The colour a field's text is drawn in.
QColor TextColour(WindowFixture& fx, const QString& name) {
    if (name.startsWith("Wsp")) {
        const QBrush b =
            fx.f().Wsp->item(name.mid(6, 1).toInt(), name.mid(4, 1).toInt())->foreground();
        return b.style() == Qt::NoBrush ? fx.f().Wsp->palette().color(QPalette::Text) : b.color();
    }
    return Control(fx, name)->palette().color(QPalette::Text);
}

// Which of W1's A fields the adopted design does not lay as typed (the criteria's range limits
// it, or an empty range leaves a plain arc): read from the form and the laid-out clothoids.
std::pair<bool, bool> LimitedAFields(WindowFixture& fx) {
    const CurveLayout& laid = fx.w().Adopted().design.alignment.layout;
    const auto typed = [](const QLineEdit* e) {
        return QString(e->text()).replace(',', '.').toDouble();
    };
    const double a[2] = {typed(fx.f().ParametrA1), typed(fx.f().ParametrA2)};
    const double used[2] = {laid.HasClothoids ? laid.Clothoid1.A : 0.0,
                            laid.HasClothoids ? laid.Clothoid2.A : 0.0};
    const bool clothoids = a[0] > 0.01 && a[1] > 0.01; // else a plain arc was asked for
    return {clothoids && std::fabs(used[0] - a[0]) >= 0.005,
            clothoids && std::fabs(used[1] - a[1]) >= 0.005};
}

// A valid design shows no notice, unless it lays an A other than the one typed: then the
// notice names that A and the value used.
void VerifyNoticeOfValidDesign(WindowFixture& fx) {
    const auto [a1, a2] = LimitedAFields(fx);
    const QString notice = fx.w().StatusNotice();
    QCOMPARE(notice.isEmpty(), !a1 && !a2);
    if (a1 || a2) {
        QVERIFY2(notice.startsWith(a1 ? "A1 = " : "A2 = ") &&
                     notice.contains(" poza zakresem, użyto "),
                 qPrintable(notice));
    }
}

// Every text the window shows: captions, edits, grid cells, the status bar and the report
// written on the plan.
QStringList WindowTexts(WindowFixture& fx) {
    QStringList texts;
    for (QLabel* l : fx.w().findChildren<QLabel*>())
        texts << l->text();
    for (QLineEdit* e : fx.w().findChildren<QLineEdit*>())
        texts << e->text();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            texts << fx.w().Cell(c, r);
    for (const std::string& t : fx.Record().Texts())
        texts << QString::fromStdString(t);
    return texts;
}

// True when `v` in this field, the other inputs at their factory values, takes the criterion
// W1 = √(V³/(47·k)) or W2 = √(R·b·i/p) beyond the 32-bit range.
bool OverflowsCriteria(const QString& name, float v) {
    float V = 50, k = 0.5f, R = 120, b = 3, i = 0.05f;
    if (name == "VP_predkosc")
        V = v;
    else if (name == "param_k")
        k = v;
    else if (name == "promien")
        R = v;
    else if (name == "param_b")
        b = v;
    else if (name == "Param_i")
        i = v;
    else
        return false;
    return !std::isfinite(CriterionW1(V, k)) || !std::isfinite(CriterionW2(R, b, i, 0.009f));
}

void VerifyNoNonNumbers(WindowFixture& fx) {
    for (const QString& t : WindowTexts(fx)) {
        QVERIFY2(!t.contains("NAN") && !t.contains("INF"), qPrintable(t));
    }
}

} // namespace

class BadInputTest : public QObject {
    Q_OBJECT
  private slots:
    void everyField_data();
    void everyField();
    void eitherSeparator_data();
    void eitherSeparator();
    void criteriaBeyond32Bits_data();
    void criteriaBeyond32Bits();
    void startStationField_data();
    void startStationField();
};

void BadInputTest::everyField_data() {
    QTest::addColumn<char>("sep");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    for (char sep : {',', '.'})
        for (int f = 0; f < int(std::size(kFields)); ++f)
            for (const char* t : kTexts)
                QTest::addRow("%s %s \"%s\"", sep == ',' ? "comma" : "point", kFields[f].name, t)
                    << sep << f << QString::fromLatin1(t);
}

void BadInputTest::everyField() {
    QFETCH(char, sep);
    QFETCH(int, field);
    QFETCH(QString, text);
    const Field& fd = kFields[field];
    const QString name = QString::fromLatin1(fd.name);
    WindowFixture fx(sep);
    auto& f = fx.f();
    if (name == "E_Jedn1") f.RB_jedn1->setChecked(true);
    if (name == "E_Jedn2") f.RB_Jedn2->setChecked(true);

    // What the same design draws with the fallback's own text.
    std::vector<std::string> fallbackLog;
    std::size_t fallbackSegments = 0;
    if (fd.fallbackText) {
        SetText(fx, name, QString::fromLatin1(fd.fallbackText));
        fx.w().RecomputeSlopes();
        fallbackSegments = fx.w().Adopted().slopes.segments.size();
        fallbackLog = fx.Record().Log();
    }

    SetText(fx, name, text);
    QElapsedTimer timer;
    timer.start();
    fx.w().RecomputeSlopes();
    fx.w().RedrawPlan();
    fx.Settle();
    QVERIFY2(timer.elapsed() < 2000, "a recompute and redraw end promptly"); // a hang guard only

    const bool validated = fd.kind == Kind::Geometry || fd.kind == Kind::Positive;
    const std::string typed = text.toStdString();
    const std::string read = NormaliseSeparators(typed, sep);
    const std::optional<double> value = ParseDecimal(read, sep);
    const bool parses = value.has_value();
    // The text stays as typed; the validation only turns its separators into the locale's.
    QCOMPARE(GetText(fx, name), validated ? QString::fromStdString(read) : text);
    const QColor plain = fx.f().Wsp->palette().color(QPalette::Text);

    switch (fd.kind) {
    case Kind::Geometry:
    case Kind::Positive: {
        const float single = static_cast<float>(value.value_or(0));
        // Beyond what a road needs: R above 100 000 m, A beyond ±100 000 m, a coordinate
        // beyond ±10⁹ m.
        const double size = std::fabs(value.value_or(0));
        const bool beyondRoad = (name == "promien" && size > 1e5) ||
                                (name.startsWith("ParametrA") && size > 1e5) ||
                                (name.startsWith("Wsp") && size > 1e9);
        // A value that must be positive and is not, or one beyond a road's bounds.
        const bool meaningless =
            beyondRoad || (fd.kind == Kind::Positive && (!(std::isfinite(single) && single > 0) ||
                                                         OverflowsCriteria(name, single)));
        QVERIFY(fx.errors.isEmpty());
        if (!parses || meaningless) {
            QVERIFY(!fx.w().State().geometryValid);
            QCOMPARE(fx.w().StatusNotice(),
                     QStringLiteral("Błędna wartość: ") + QString::fromUtf8(fd.caption));
            QCOMPARE(TextColour(fx, name), QColor(200, 0, 0));
        } else if (fx.w().State().geometryValid) {
            VerifyNoticeOfValidDesign(fx);
            const auto [a1, a2] = LimitedAFields(fx);
            const bool marked = (name == "ParametrA1" && a1) || (name == "ParametrA2" && a2);
            QCOMPARE(TextColour(fx, name), marked ? QColor(200, 0, 0) : plain);
        } else {
            // A number that leaves the tangents unusable names the three points.
            QVERIFY(name.startsWith("Wsp"));
            QCOMPARE(fx.w().StatusNotice(),
                     QStringLiteral("Błędna wartość: Punkt 1, Punkt W, Punkt 2 (styczne)"));
        }
        break;
    }
    case Kind::Arc:
        QCOMPARE(fx.errors.size(), parses ? 0 : 1);
        QCOMPARE(fx.w().StatusNotice(),
                 parses ? QString()
                        : QStringLiteral("Rysunek nieaktualny: popraw pole «Spadek na łuku»"));
        QCOMPARE(TextColour(fx, name), parses ? plain : QColor(200, 0, 0));
        break;
    case Kind::Slope:
        QVERIFY(fx.errors.isEmpty());
        QVERIFY(fx.w().State().geometryValid);
        if (!parses && fd.fallbackText) {
            QCOMPARE(fx.w().Adopted().slopes.segments.size(), fallbackSegments);
        }
        break;
    case Kind::CrossFall:
        QVERIFY(fx.errors.isEmpty());
        if (!parses && fd.fallbackText) QCOMPARE(fx.Record().Log(), fallbackLog);
        break;
    }
    // Whatever was typed, a design that passed the validation lays a curve into its tangents.
    if (fx.w().State().geometryValid && fd.kind != Kind::Arc) {
        QVERIFY(fx.w().Adopted().design.alignment.layout.ArcBlock.DeflectionAngle > 0);
    }
    VerifyNoNonNumbers(fx);
}

void BadInputTest::eitherSeparator_data() {
    QTest::addColumn<char>("sep");
    QTest::addColumn<int>("field");
    for (char sep : {',', '.'})
        for (int f = 0; f < int(std::size(kFields)); ++f)
            QTest::addRow("%s %s", sep == ',' ? "comma" : "point", kFields[f].name) << sep << f;
}

void BadInputTest::eitherSeparator() {
    // The value typed with the other separator draws the same plan as typed with the
    // locale's own, and the design stays valid without a message.
    QFETCH(char, sep);
    QFETCH(int, field);
    const Field& fd = kFields[field];
    const QString name = QString::fromLatin1(fd.name);
    const QString pointText = QString::fromLatin1(fd.decimal);
    const QString localeText = QString(pointText).replace('.', QLatin1Char(sep));
    const QString otherText = QString(pointText).replace('.', QLatin1Char(sep == ',' ? '.' : ','));
    std::vector<std::string> logs[2];
    for (int k = 0; k < 2; ++k) {
        WindowFixture fx(sep);
        if (name == "E_Jedn1") fx.f().RB_jedn1->setChecked(true);
        if (name == "E_Jedn2") fx.f().RB_Jedn2->setChecked(true);
        SetText(fx, name, k == 0 ? localeText : otherText);
        fx.w().RecomputeSlopes();
        fx.Settle();
        QVERIFY(fx.w().State().geometryValid);
        QVERIFY2(fx.errors.isEmpty(), qPrintable(fx.errors.join('\n')));
        VerifyNoticeOfValidDesign(fx);
        logs[k] = fx.Record().Log();
    }
    QCOMPARE(logs[1], logs[0]);
}

void BadInputTest::startStationField_data() {
    QTest::addColumn<char>("sep");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("station"); // -1: the field holds the plan back
    for (char sep : {',', '.'}) {
        const char* name = sep == ',' ? "comma" : "point";
        auto row = [&](const char* text, double station) {
            QTest::addRow("%s \"%s\"", name, text) << sep << QString::fromUtf8(text) << station;
        };
        row("0", 0);
        row("1+250,00", 1250);
        row("1+250.5", 1250.5);
        row("300+000,01", 300000.01);
        row("1250,25", 1250.25);
        row("10000000", 1e7);
        row("", -1);
        row("abc", -1);
        row("-5", -1);
        row("1+50", -1);
        row("1+2500", -1);
        row("+250", -1);
        row("10000000,01", -1);
        row("nan", -1);
        row("1e308", -1);
    }
}

void BadInputTest::startStationField() {
    // The station of Punkt 1 as typed into "Pikieta początkowa": metres or kilometres and
    // metres with either separator; a text that is no station, negative or beyond 10 000 km
    // holds the plan back, marked red and named.
    QFETCH(char, sep);
    QFETCH(QString, text);
    QFETCH(double, station);
    WindowFixture fx(sep);
    const QColor plain = fx.f().E_PikPocz->palette().color(QPalette::Text);
    fx.f().E_PikPocz->setText(text);
    fx.w().RecomputeSlopes();
    fx.Settle();
    QVERIFY(fx.errors.isEmpty());
    // The text stays as typed but for its separators, which become the locale's.
    QString shown = text;
    shown.replace(QLatin1Char(sep == ',' ? '.' : ','), QLatin1Char(sep));
    QCOMPARE(fx.f().E_PikPocz->text(), shown);
    if (station < 0) {
        QVERIFY(!fx.w().State().geometryValid);
        QCOMPARE(fx.w().StatusNotice(), QStringLiteral("Błędna wartość: Pikieta początkowa"));
        QCOMPARE(fx.f().E_PikPocz->palette().color(QPalette::Text), QColor(200, 0, 0));
    } else {
        QVERIFY(fx.w().State().geometryValid);
        QCOMPARE(fx.w().StatusNotice(), QString());
        QCOMPARE(fx.f().E_PikPocz->palette().color(QPalette::Text), plain);
        QCOMPARE(fx.w().Adopted().design.stationBase, station);
        QCOMPARE(fx.w().Adopted().ExactAxis()->StartStation(), station);
    }
    VerifyNoNonNumbers(fx);
}

void BadInputTest::criteriaBeyond32Bits_data() {
    QTest::addColumn<QString>("R");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("i");
    QTest::addColumn<QString>("named");
    QTest::newRow("R largest") << "1e38"
                               << "1e38"
                               << "1e3"
                               << "R";
    QTest::newRow("b largest") << "120"
                               << "1e38"
                               << "1e37"
                               << "b";
    QTest::newRow("i largest") << "1e5"
                               << "1e37"
                               << "1e38"
                               << "i";
    QTest::newRow("large but within range") << "1e5"
                                            << "1e30"
                                            << "1"
                                            << "";
}

void BadInputTest::criteriaBeyond32Bits() {
    // R·b·i so large that W2 has no 32-bit value: invalid, the largest of them named.
    QFETCH(QString, R);
    QFETCH(QString, b);
    QFETCH(QString, i);
    QFETCH(QString, named);
    WindowFixture fx(',');
    SetText(fx, "promien", R);
    SetText(fx, "param_b", b);
    SetText(fx, "Param_i", i);
    fx.w().RecomputeSlopes();
    fx.Settle();
    QCOMPARE(fx.w().State().geometryValid, named.isEmpty());
    if (named.isEmpty())
        VerifyNoticeOfValidDesign(fx);
    else
        QCOMPARE(fx.w().StatusNotice(), QStringLiteral("Błędna wartość: ") + named);
    VerifyNoNonNumbers(fx);
}

QTEST_MAIN(BadInputTest)
#include "test_bad_input.moc"
