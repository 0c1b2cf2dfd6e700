// Every input field against a table of bad and odd texts: each gives the behaviour its field
// defines (invalid design, fallback value, or one error message), the program neither crashes
// nor hangs, and the typed text stays as typed (separators normalised where the program does).
#include <QElapsedTimer>
#include <QtTest>

#include "geometry/numtext.h"
#include "window_fixture.h"

using namespace vz;
using vz::test::WindowFixture;

namespace {

enum class Kind {
    Geometry,       // read by the validation: a text that is no number empties the plan
    GeometryAsTyped,// the same, but its separators are not normalised
    Arc,            // E_SpLuk: one conversion message
    Slope,          // a fallback value of the slope group
    CrossFall,      // a fallback pair 2 / -2
};

struct Field {
    const char* name;
    Kind kind;
    const char* fallbackText; // for Slope and CrossFall: the text whose value the fallback is
};

const Field kFields[] = {
    {"Wsp 1,1", Kind::Geometry, nullptr},      {"Wsp 2,1", Kind::Geometry, nullptr},
    {"Wsp 1,2", Kind::Geometry, nullptr},      {"Wsp 2,2", Kind::Geometry, nullptr},
    {"Wsp 1,3", Kind::Geometry, nullptr},      {"Wsp 2,3", Kind::Geometry, nullptr},
    {"promien", Kind::Geometry, nullptr},      {"ParametrA1", Kind::Geometry, nullptr},
    {"ParametrA2", Kind::Geometry, nullptr},   {"Odsun_Hmin", Kind::Geometry, nullptr},
    {"Odsun_Hmax", Kind::Geometry, nullptr},   {"Szerokosc", Kind::GeometryAsTyped, nullptr},
    {"Poszerzenie", Kind::GeometryAsTyped, nullptr}, {"VP_predkosc", Kind::GeometryAsTyped, nullptr},
    {"param_k", Kind::GeometryAsTyped, nullptr}, {"param_b", Kind::GeometryAsTyped, nullptr},
    {"Param_i", Kind::GeometryAsTyped, nullptr}, {"E_SpLuk", Kind::Arc, nullptr},
    {"E_SzerS", Kind::Slope, "4"},             {"E_OdlKres", Kind::Slope, "2"},
    {"E_SkosS", Kind::Slope, "2"},             {"E_SkosK", Kind::Slope, "2"},
    {"E_OdlOs", Kind::Slope, nullptr},         {"E_Dasz1", Kind::CrossFall, "2"},
    {"E_Jedn1", Kind::CrossFall, nullptr},     {"E_Dasz2", Kind::CrossFall, "2"},
    {"E_Jedn2", Kind::CrossFall, nullptr},
};

const char* const kTexts[] = {"",    "abc", "1,2,3", "1.2.3", "nan", "inf",
                              "-0",  "1e308", "1e-308", "0",   "-5",  "   7  "};

QString GetText(WindowFixture& fx, const QString& name) {
    if (name.startsWith("Wsp")) return fx.w().Cell(name.mid(4, 1).toInt(), name.mid(6, 1).toInt());
    if (auto* e = fx.w().findChild<QLineEdit*>(name); e && !qobject_cast<QComboBox*>(e->parent()))
        return e->text();
    return fx.w().findChild<QComboBox*>(name)->currentText();
}

void SetText(WindowFixture& fx, const QString& name, const QString& text) {
    if (name.startsWith("Wsp")) return fx.w().SetCell(name.mid(4, 1).toInt(), name.mid(6, 1).toInt(), text);
    if (auto* c = fx.w().findChild<QComboBox*>(name)) {
        QSignalBlocker block(c); // the design-speed handler is a handler of its own
        return c->setEditText(text);
    }
    fx.w().findChild<QLineEdit*>(name)->setText(text);
}

} // namespace

class BadInputTest : public QObject {
    Q_OBJECT
private slots:
    void everyField_data();
    void everyField();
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
        fallbackSegments = fx.w().State().slopes.segments.size();
        fallbackLog = fx.Record().Log();
    }

    SetText(fx, name, text);
    QElapsedTimer timer;
    timer.start();
    fx.w().RecomputeSlopes();
    fx.w().RedrawPlan();
    fx.Settle();
    QVERIFY2(timer.elapsed() < 2000, "a recompute and redraw end promptly"); // a hang guard only

    const bool normalised = fd.kind == Kind::Geometry;
    const std::string typed = text.toStdString();
    const std::string read = normalised ? NormaliseSeparators(typed, sep) : typed;
    const bool parses = ParseDecimal(read, sep).has_value();
    // The text stays as typed; the validation only turns its separators into the locale's.
    QCOMPARE(GetText(fx, name), normalised ? QString::fromStdString(read) : text);

    switch (fd.kind) {
    case Kind::Geometry:
    case Kind::GeometryAsTyped:
        if (!parses) QVERIFY(!fx.w().State().geometryValid);
        QVERIFY(fx.errors.isEmpty());
        break;
    case Kind::Arc:
        QCOMPARE(fx.errors.size(), parses ? 0 : 1);
        break;
    case Kind::Slope:
        QVERIFY(fx.errors.isEmpty());
        QVERIFY(fx.w().State().geometryValid);
        if (!parses && fd.fallbackText) {
            QCOMPARE(fx.w().State().slopes.segments.size(), fallbackSegments);
        }
        break;
    case Kind::CrossFall:
        QVERIFY(fx.errors.isEmpty());
        if (!parses && fd.fallbackText) QCOMPARE(fx.Record().Log(), fallbackLog);
        break;
    }
    // Whatever was typed, a design that passed the validation lays a curve into its tangents.
    if (fx.w().State().geometryValid && fd.kind != Kind::Arc) {
        QVERIFY(fx.w().State().current.layout.ArcBlock.DeflectionAngle > 0);
    }
}

QTEST_MAIN(BadInputTest)
#include "test_bad_input.moc"
