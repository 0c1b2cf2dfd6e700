// Validation of a design's inputs: separator normalisation, parsing of every input, usable
// tangents.
#include <QtTest>

#include "design/design_validation.h"

using namespace vz;

namespace {

// The texts of the validated inputs, as typed (X northing, Y easting).
struct TangentPolygonTexts {
    // The six coordinate texts are P1, the vertex W and P2, in that order; CheckTangentPolygon
    // reads them as in.point1, in.vertex and in.point2.
    std::string X1, Y1, XW, YW, X2, Y2;
    std::string promien, Poszerzenie, Szerokosc, ParametrA1, ParametrA2;
    std::string VP_predkosc, param_k, param_b, Param_i, Odsun_Hmin, Odsun_Hmax;
};

// Holds the result of one reading and validation: the texts as the readers return them, and the
// outcome.
struct TangentPolygonCheck {
    TangentPolygonTexts texts; // as the form shows them after reading
    bool geometryValid = false;
    // Names the first failing input in field order, or None when every check passes; geometryValid
    // is derived from it.
    DesignField firstInvalid = DesignField::None;
};

// Reads the texts as the main window reads its validated fields, then validates the design
// (the ramp gradient p of the factory speed).
TangentPolygonCheck CheckTangentPolygon(const TangentPolygonTexts& t, char sep) {
    DesignInputs in;
    auto read = [sep](const std::string& text) { return ReadValidatedInput(text, sep); };
    in.point1 = {read(t.X1), read(t.Y1)};
    in.vertex = {read(t.XW), read(t.YW)};
    in.point2 = {read(t.X2), read(t.Y2)};
    in.radius = read(t.promien);
    in.widening = read(t.Poszerzenie);
    in.width = read(t.Szerokosc);
    in.a1 = read(t.ParametrA1);
    in.a2 = read(t.ParametrA2);
    in.speed = read(t.VP_predkosc);
    in.k = read(t.param_k);
    in.b = read(t.param_b);
    in.crossFall = read(t.Param_i);
    in.hmin = read(t.Odsun_Hmin);
    in.hmax = read(t.Odsun_Hmax);
    // The ramp gradient has no text of its own here. It is written in the separator in use
    // ("0,009" for ',', "0.009" for '.') so that it parses either way.
    in.rampGradient = ReadNumberInput(sep == ',' ? "0,009" : "0.009", sep);
    TangentPolygonCheck out;
    // The initialisation is positional. These 17 texts must follow the member order of
    // TangentPolygonTexts (six coordinates, then promien through Odsun_Hmax), or texts land in the
    // wrong fields without any error.
    out.texts = {in.point1.x.text, in.point1.y.text, in.vertex.x.text,  in.vertex.y.text,
                 in.point2.x.text, in.point2.y.text, in.radius.text,    in.widening.text,
                 in.width.text,    in.a1.text,       in.a2.text,        in.speed.text,
                 in.k.text,        in.b.text,        in.crossFall.text, in.hmin.text,
                 in.hmax.text};
    out.firstInvalid = FirstInvalidInput(in);
    // geometryValid is true only when no input, number or geometry check fails, so the validity
    // rows cover Tangents and AxisLength failures as well as unparsable text.
    out.geometryValid = out.firstInvalid == DesignField::None;
    return out;
}

// The main window's texts at start-up (Polish settings, decimal comma).
TangentPolygonTexts FactoryTexts() {
    TangentPolygonTexts t;
    t.X1 = "-265,32";
    t.Y1 = "-181,58";
    t.XW = "47,50";
    t.YW = "-5,56";
    t.X2 = "75,08";
    t.Y2 = "87,56";
    t.promien = "120";
    t.Poszerzenie = "0,0";
    t.Szerokosc = "7";
    t.ParametrA1 = "100";
    t.ParametrA2 = "100";
    t.VP_predkosc = "50";
    t.param_k = "0,5";
    t.param_b = "3,00";
    t.Param_i = "0,05";
    t.Odsun_Hmin = "0,5";
    t.Odsun_Hmax = "2,5";
    return t;
}

// Keeps every other factory text and replaces only the six coordinates, so a row isolates the
// point geometry.
TangentPolygonTexts Points(const char* x1, const char* y1, const char* xw, const char* yw,
                           const char* x2, const char* y2) {
    TangentPolygonTexts t = FactoryTexts();
    t.X1 = x1;
    t.Y1 = y1;
    t.XW = xw;
    t.YW = yw;
    t.X2 = x2;
    t.Y2 = y2;
    return t;
}

// The factory texts with one of them replaced.
TangentPolygonTexts FactoryTextsWith(std::string TangentPolygonTexts::*text, const char* typed) {
    TangentPolygonTexts t = FactoryTexts();
    // Assigns through a member pointer. For example, &T::param_b with "abc" changes only param_b.
    t.*text = typed;
    return t;
}

} // namespace

// Needed so that QTest::addColumn<DesignField> and QFETCH can carry the enum through the data
// rows.
Q_DECLARE_METATYPE(vz::DesignField)

class DesignValidationTest : public QObject {
    Q_OBJECT
  private slots:
    void validity_data();
    void validity();
    void normalisesEveryText();
    void firstInvalidField_data();
    void firstInvalidField();
    void pointTextsOnAPointLocale();
};

void DesignValidationTest::validity_data() {
    QTest::addColumn<TangentPolygonTexts>("texts");
    QTest::addColumn<char>("sep");
    QTest::addColumn<bool>("valid");

    QTest::newRow("factory") << FactoryTexts() << ',' << true;
    // Point-separated coordinates still validate under ',' because reading rewrites them to the
    // comma form.
    QTest::newRow("points typed with a point")
        << Points("-265.32", "-181.58", "47.50", "-5.56", "75.08", "87.56") << ',' << true;
    // All three points lie on X = 10, so the tangents are collinear and the design is refused. The
    // next row shares only X1 = XW, which is accepted.
    QTest::newRow("three equal X") << Points("10", "-100", "10", "0", "10", "50") << ',' << false;
    QTest::newRow("X1 = XW only: tangent 1 runs east-west")
        << Points("10", "-100", "10", "0", "60", "50") << ',' << true;
    QTest::newRow("Y1 = YW: tangent 1 runs north-south")
        << Points("-100", "0", "0", "0", "50", "60") << ',' << true;
    QTest::newRow("collinear, P2 beyond W")
        << Points("0", "0", "10", "10", "30", "30") << ',' << false;
    QTest::newRow("collinear, P2 back towards P1")
        << Points("0", "0", "10", "10", "5", "5") << ',' << false;
    // The second direction is (100, 100.05) against (100, 100). The deflection is about 0.0005 / 2
    // = 0.00025 rad, and it is still refused as parallel.
    QTest::newRow("nearly parallel")
        << Points("0", "0", "100", "100", "200", "200,05") << ',' << false;
    QTest::newRow("P1 on W") << Points("47,50", "-5,56", "47,50", "-5,56", "75,08", "87,56") << ','
                             << false;
    QTest::newRow("W on P2") << Points("-265,32", "-181,58", "75,08", "87,56", "75,08", "87,56")
                             << ',' << false;
    // Float spacing at 5.8e6 is 0.5 m: the solver would see one point twice.
    QTest::newRow("P1 on W after rounding to 32 bits")
        << Points("5800000,1", "7500000,1", "5800000,2", "7500000,2", "5800300", "7500400") << ','
        << false;
    // Both tangents are hundreds of metres long, (300, 200) and (100, 300). The points stay
    // distinct at this magnitude, so the design is accepted.
    QTest::newRow("survey coordinates in the millions")
        << Points("5799700", "7499800", "5800000", "7500000", "5800100", "7500300") << ',' << true;
    QTest::newRow("coordinate beyond 32-bit range")
        << Points("1e308", "-181,58", "47,50", "-5,56", "75,08", "87,56") << ',' << false;
    // Within the 32-bit range, but far beyond what a road needs (±10⁹ m).
    QTest::newRow("largest 32-bit coordinate refused")
        << Points("-265,32", "-181,58", "47,50", "-5,56", "75,08", "3e38") << ',' << false;
    // P1 to W is 500 000 m and W to P2 is 499 999 m, 999 999 m in total. The next row reaches 1
    // 000 000 m and is refused.
    QTest::newRow("tangents of 999 km in all")
        << Points("0", "0", "0", "500000", "499999", "500000") << ',' << true;
    QTest::newRow("tangents of 1000 km in all")
        << Points("0", "0", "0", "500000", "500000", "500000") << ',' << false;
    // Under ',' the text "1.2.3" has two points, and that never yields a number.
    QTest::newRow("two separators never parse")
        << Points("1.2.3", "0", "10", "10", "30", "50") << ',' << false;
    QTest::newRow("empty cell") << Points("", "-181,58", "47,50", "-5,56", "75,08", "87,56") << ','
                                << false;

    using T = TangentPolygonTexts;
    QTest::newRow("param_b not a number") << FactoryTextsWith(&T::param_b, "abc") << ',' << false;
    QTest::newRow("Poszerzenie typed with a point")
        << FactoryTextsWith(&T::Poszerzenie, "0.0") << ',' << true;
    QTest::newRow("promien is normalised") << FactoryTextsWith(&T::promien, "120.5") << ',' << true;
    QTest::newRow("Odsun_Hmax empty") << FactoryTextsWith(&T::Odsun_Hmax, "") << ',' << false;
    // A trailing unit makes the whole text unparsable; it is not stripped.
    QTest::newRow("VP_predkosc with a unit")
        << FactoryTextsWith(&T::VP_predkosc, "50 km/h") << ',' << false;
}

void DesignValidationTest::validity() {
    QFETCH(TangentPolygonTexts, texts);
    QFETCH(char, sep);
    QFETCH(bool, valid);
    // Only the overall outcome is compared here. Which field failed is checked in
    // firstInvalidField.
    QCOMPARE(CheckTangentPolygon(texts, sep).geometryValid, valid);
}

// Under ',' every point-typed text comes back with a comma and otherwise unchanged. Digits and
// trailing zeros are kept, as in "3.00" becoming "3,00".
void DesignValidationTest::normalisesEveryText() {
    TangentPolygonTexts in = FactoryTexts();
    in.X1 = "-265.32";
    in.YW = "-5.56";
    in.promien = "120.0";
    in.ParametrA1 = "100.5";
    in.ParametrA2 = "99.5";
    in.Odsun_Hmin = "0.5";
    in.Odsun_Hmax = "2.5";
    in.Poszerzenie = "0.0";
    in.Szerokosc = "7.5";
    in.VP_predkosc = "50.0";
    in.param_k = "0.5";
    in.param_b = "3.00";
    in.Param_i = "0.05";
    const TangentPolygonCheck out = CheckTangentPolygon(in, ',');
    QCOMPARE(QString::fromStdString(out.texts.X1), QString("-265,32"));
    QCOMPARE(QString::fromStdString(out.texts.YW), QString("-5,56"));
    QCOMPARE(QString::fromStdString(out.texts.promien), QString("120,0"));
    QCOMPARE(QString::fromStdString(out.texts.ParametrA1), QString("100,5"));
    QCOMPARE(QString::fromStdString(out.texts.ParametrA2), QString("99,5"));
    QCOMPARE(QString::fromStdString(out.texts.Odsun_Hmin), QString("0,5"));
    QCOMPARE(QString::fromStdString(out.texts.Odsun_Hmax), QString("2,5"));
    QCOMPARE(QString::fromStdString(out.texts.Poszerzenie), QString("0,0"));
    QCOMPARE(QString::fromStdString(out.texts.Szerokosc), QString("7,5"));
    QCOMPARE(QString::fromStdString(out.texts.VP_predkosc), QString("50,0"));
    QCOMPARE(QString::fromStdString(out.texts.param_k), QString("0,5"));
    QCOMPARE(QString::fromStdString(out.texts.param_b), QString("3,00"));
    QCOMPARE(QString::fromStdString(out.texts.Param_i), QString("0,05"));
    QVERIFY(out.geometryValid);
    QCOMPARE(out.firstInvalid, DesignField::None);
}

void DesignValidationTest::firstInvalidField_data() {
    using T = TangentPolygonTexts;
    QTest::addColumn<TangentPolygonTexts>("texts");
    QTest::addColumn<DesignField>("named");
    QTest::newRow("empty X1") << FactoryTextsWith(&T::X1, "") << DesignField::X1;
    QTest::newRow("Y2 beyond 32 bits") << FactoryTextsWith(&T::Y2, "1e39") << DesignField::Y2;
    QTest::newRow("negative radius")
        << FactoryTextsWith(&T::promien, "-120") << DesignField::Radius;
    QTest::newRow("radius rounding to 0 in 32 bits")
        << FactoryTextsWith(&T::promien, "1e-50") << DesignField::Radius;
    QTest::newRow("radius beyond 32 bits")
        << FactoryTextsWith(&T::promien, "1e39") << DesignField::Radius;
    // The radius bound is inclusive: 100000 passes, while 100000,01 in the next row is refused.
    QTest::newRow("radius 100 000") << FactoryTextsWith(&T::promien, "100000") << DesignField::None;
    QTest::newRow("radius above 100 000")
        << FactoryTextsWith(&T::promien, "100000,01") << DesignField::Radius;
    QTest::newRow("radius 3e38") << FactoryTextsWith(&T::promien, "3e38") << DesignField::Radius;
    QTest::newRow("A1 100 000") << FactoryTextsWith(&T::ParametrA1, "100000") << DesignField::None;
    QTest::newRow("A1 above 100 000")
        << FactoryTextsWith(&T::ParametrA1, "100001") << DesignField::A1;
    QTest::newRow("A2 below -100 000")
        << FactoryTextsWith(&T::ParametrA2, "-1e39") << DesignField::A2;
    // X1 above 1e9 fails as a coordinate. The next row shows that exactly 1e9 passes that bound.
    QTest::newRow("X1 beyond 1e9") << FactoryTextsWith(&T::X1, "1000000000,5") << DesignField::X1;
    // X1 within the bound: the tangents laid from it are the next thing that fails.
    QTest::newRow("X1 at 1e9, tangents too long")
        << FactoryTextsWith(&T::X1, "1e9") << DesignField::AxisLength;
    QTest::newRow("speed 0") << FactoryTextsWith(&T::VP_predkosc, "0") << DesignField::Speed;
    QTest::newRow("k negative") << FactoryTextsWith(&T::param_k, "-0,5") << DesignField::K;
    QTest::newRow("b negative") << FactoryTextsWith(&T::param_b, "-3") << DesignField::B;
    QTest::newRow("i negative") << FactoryTextsWith(&T::Param_i, "-0,05") << DesignField::CrossFall;
    QTest::newRow("Hmin 0") << FactoryTextsWith(&T::Odsun_Hmin, "0") << DesignField::Hmin;
    QTest::newRow("Hmax negative") << FactoryTextsWith(&T::Odsun_Hmax, "-2,5") << DesignField::Hmax;
    // A negative A1, width or widening still passes validation; only the rows above name fields
    // that are refused.
    QTest::newRow("negative A, width and widening are numbers") << [] {
        TangentPolygonTexts t = FactoryTexts();
        t.ParametrA1 = "-100";
        t.Szerokosc = "-7";
        t.Poszerzenie = "-0,5";
        return t;
    }() << DesignField::None;
    // Three fields are invalid, but Radius is checked before the width and Hmax, so it is the one
    // reported.
    QTest::newRow("the first of two in field order") << [] {
        TangentPolygonTexts t = FactoryTexts();
        t.Odsun_Hmax = "x";
        t.Szerokosc = "0";
        t.promien = "0";
        return t;
    }() << DesignField::Radius;
    // Collinear points are reported as Tangents only after every number has passed.
    QTest::newRow("parallel tangents")
        << Points("0", "0", "10", "10", "30", "30") << DesignField::Tangents;
    QTest::newRow("three equal X")
        << Points("10", "-100", "10", "0", "10", "50") << DesignField::Tangents;
}

void DesignValidationTest::firstInvalidField() {
    QFETCH(TangentPolygonTexts, texts);
    QFETCH(DesignField, named);
    // Every row is read with ',' so that the comma factory texts parse unchanged.
    const TangentPolygonCheck out = CheckTangentPolygon(texts, ',');
    QCOMPARE(out.firstInvalid, named);
    QCOMPARE(out.geometryValid, named == DesignField::None);
}

void DesignValidationTest::pointTextsOnAPointLocale() {
    // On a point locale the factory comma texts become point texts and parse.
    TangentPolygonCheck out = CheckTangentPolygon(FactoryTexts(), '.');
    QCOMPARE(QString::fromStdString(out.texts.X1), QString("-265.32"));
    QCOMPARE(QString::fromStdString(out.texts.Odsun_Hmax), QString("2.5"));
    QCOMPARE(QString::fromStdString(out.texts.Poszerzenie), QString("0.0"));
    QVERIFY(out.geometryValid);

    // A mix of comma texts and point texts also validates under '.'.
    TangentPolygonTexts t = FactoryTexts();
    t.Poszerzenie = "0.0";
    t.param_k = "0.5";
    t.param_b = "3.00";
    t.Param_i = "0.05";
    out = CheckTangentPolygon(t, '.');
    QVERIFY(out.geometryValid);
}

// No QApplication is created; this test only reads and validates texts.
QTEST_APPLESS_MAIN(DesignValidationTest)
#include "test_design_validation.moc"
