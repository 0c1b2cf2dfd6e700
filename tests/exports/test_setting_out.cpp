// Setting-out table: rows against an independent integration of the axis, the main points of
// the LandXML file, the stations the Polish way and both CSV dialects.
#include <QtTest>

#include <cmath>
#include <random>
#include <regex>
#include <set>

#include "exports/landxml.h"
#include "exports/setting_out.h"
#include "geometry/exact_alignment.h"
#include "tests/support/factory_design.h"

using namespace vz;

Q_DECLARE_METATYPE(vz::ExactDesign)

namespace {

constexpr PlanPoint kGrid{6500000.0, 5800000.0};

ExactDesign Design(const test::TangentPolygon& g, double R, double A1, double A2,
                   PlanPoint shift = {}, double startStation = 0) {
    const auto at = [&](PlanPoint p) { return PlanPoint{p.u + shift.u, p.v + shift.v}; };
    return {at(g.p1), at(g.w), at(g.p2), R, A1, A2, startStation};
}

ExactAlignment Axis(const ExactDesign& d) {
    const auto axis = ExactAlignment::Build(d);
    if (!axis) qFatal("the design has no axis");
    return *axis;
}

// The axis walked from Punkt 1 by integrating its heading: the curvature of each element
// (0, growing linearly along a clothoid, 1/R on the arc, signed by the turn) integrated in
// steps of at most 5 mm with Simpson's rule on cos θ and sin θ, relative to Punkt 1 in long
// double. Only the element kinds, lengths, radii and the start pose come from the axis.
class Walker {
  public:
    explicit Walker(const ExactAlignment& axis)
        : axis_(axis), s_(axis.StartStation()), theta_(axis.Elements().front().startDirection) {}

    // Position (survey) and heading at station `to`, not before the last one asked for.
    std::pair<PlanPoint, long double> At(double to) {
        const auto& elements = axis_.Elements();
        while (s_ < to - 1e-12) {
            while (index_ + 1 < elements.size() && s_ >= elements[index_].EndStation() - 1e-12)
                ++index_;
            const AlignmentElement& e = elements[index_];
            const long double h = std::max<long double>(
                1e-9L, std::min<long double>({0.005L, to - s_, e.EndStation() - s_}));
            const long double k0 = Curvature(e, s_), k1 = Curvature(e, s_ + h / 2),
                              k2 = Curvature(e, s_ + h);
            // θ at the middle and the end by Simpson on the (at most linear) curvature.
            const long double tm = theta_ + h / 4 * (k0 + k1);
            const long double te = theta_ + h / 6 * (k0 + 4 * k1 + k2);
            du_ += h / 6 * (std::cos(theta_) + 4 * std::cos(tm) + std::cos(te));
            dv_ += h / 6 * (std::sin(theta_) + 4 * std::sin(tm) + std::sin(te));
            theta_ = te;
            s_ += static_cast<double>(h);
        }
        const PlanPoint p1 = axis_.StartPoint();
        return {{static_cast<double>(p1.u + du_), static_cast<double>(p1.v + dv_)}, theta_};
    }

  private:
    static long double Curvature(const AlignmentElement& e, long double s) {
        const int sign = e.turn == Turn::Left ? 1 : -1;
        const long double t = (s - e.startStation) / e.length;
        const auto inv = [](double r) { return std::isinf(r) ? 0.0L : 1.0L / r; };
        switch (e.kind) {
        case ElementKind::Line:
            return 0;
        case ElementKind::Arc:
            return sign * inv(e.startRadius);
        case ElementKind::Clothoid:
            return sign * (inv(e.startRadius) + t * (inv(e.endRadius) - inv(e.startRadius)));
        }
        return 0;
    }
    const ExactAlignment& axis_;
    std::size_t index_ = 0;
    double s_;
    long double theta_;
    long double du_ = 0, dv_ = 0;
};

} // namespace

class SettingOutTest : public QObject {
    Q_OBJECT
  private slots:
    void rowsAgreeWithIntegration_data();
    void rowsAgreeWithIntegration();
    void mainPointsAreTheLandXmlOnes();
    void polishStation_data();
    void polishStation();
    void azimuth_data();
    void azimuth();
    void dialects();
    void noStationPrintedTwice();
};

void SettingOutTest::rowsAgreeWithIntegration_data() {
    QTest::addColumn<ExactDesign>("design");
    QTest::addColumn<int>("step");
    const auto f = test::kFactoryPolygon;
    QTest::newRow("factory, right turn, 20 m") << Design(f, 120, 100, 100) << 20;
    QTest::newRow("left turn, 5 m") << Design(test::Mirrored(f), 120, 100, 100) << 5;
    QTest::newRow("national grid, A1 ≠ A2, 25 m, start 2+150,25")
        << Design(f, 120, 75, 100.9, kGrid, 2150.25) << 25;
    QTest::newRow("plain arc, 10 m") << Design(f, 120, 0, 0) << 10;
    QTest::newRow("north–south tangent, grid, 50 m") << ExactDesign{{kGrid.u, kGrid.v - 500},
                                                                    kGrid,
                                                                    {kGrid.u + 400, kGrid.v + 1},
                                                                    300,
                                                                    200,
                                                                    180,
                                                                    0}
                                                     << 50;
}

void SettingOutTest::rowsAgreeWithIntegration() {
    QFETCH(ExactDesign, design);
    QFETCH(int, step);
    const ExactAlignment axis = Axis(design);
    const std::vector<SettingOutRow> rows = SettingOutRows(axis, step);
    QVERIFY(rows.size() >= 3);
    Walker walk(axis);
    int multiples = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SettingOutRow& r = rows[i];
        QCOMPARE(r.number, static_cast<int>(i) + 1);
        if (i > 0) QVERIFY(r.station > rows[i - 1].station + 5e-4);
        if (r.name.empty()) QCOMPARE(std::fmod(r.station, step), 0.0);
        const double k = r.station / step;
        if (std::fabs(k - std::round(k)) < 1e-9) ++multiples;
        const auto [p, theta] = walk.At(r.station);
        const QString where = QString("row %1 at %2").arg(r.number).arg(r.station, 0, 'f', 3);
        QVERIFY2(std::hypot(p.u - r.point.u, p.v - r.point.v) < 1e-3, qPrintable(where));
        const double az =
            std::remainder(static_cast<double>(100 - theta * 200 / M_PI) - r.azimuth, 400);
        QVERIFY2(std::fabs(az) < 1e-4, qPrintable(where));
        QVERIFY(r.azimuth >= 0 && r.azimuth < 400);
        // The element of a point strictly inside it.
        const AlignmentElement& e = axis.ElementAt(r.station);
        const char* kinds[] = {"prosta", "klotoida", "łuk"};
        QVERIFY2(QString::fromStdString(r.element).startsWith(kinds[static_cast<int>(e.kind)]),
                 qPrintable(where));
    }
    // Every whole multiple of the step on the axis is a row, and both ends.
    const int expected = static_cast<int>(std::floor(axis.EndStation() / step + 1e-9) -
                                          std::ceil(axis.StartStation() / step - 1e-9)) +
                         1;
    QVERIFY(multiples >= expected); // a main point may stand on a multiple too
    QCOMPARE(rows.front().name, std::string("P1"));
    QCOMPARE(rows.back().name, std::string("P2"));
    QCOMPARE(rows.back().station, axis.EndStation());
}

void SettingOutTest::mainPointsAreTheLandXmlOnes() {
    const ExactAlignment axis = Axis(Design(test::kFactoryPolygon, 120, 80, 100, kGrid));
    const std::string xml = WriteLandXml(axis, {"Oś", "Vuzazoz", "3.0", ExportTimeFor("0", 0)});
    int found = 0;
    for (const SettingOutRow& r : SettingOutRows(axis, 20)) {
        if (r.name.empty()) continue;
        const std::regex cg("<CgPoint name=\"" + r.name + "\">([-0-9.]+) ([-0-9.]+)</CgPoint>");
        std::smatch m;
        QVERIFY2(std::regex_search(xml, m, cg), r.name.c_str());
        QVERIFY(std::fabs(QString::fromStdString(m[1]).toDouble() - r.point.v) < 1e-6);
        QVERIFY(std::fabs(QString::fromStdString(m[2]).toDouble() - r.point.u) < 1e-6);
        ++found;
    }
    QCOMPARE(found, 7); // P1, PK1, PŁK, ŚŁK, KŁK, KK2, P2
}

void SettingOutTest::polishStation_data() {
    QTest::addColumn<double>("station");
    QTest::addColumn<QString>("comma");
    QTest::addColumn<QString>("point");
    QTest::newRow("within the first km") << 275.0 << "0+275,00"
                                         << "0+275.00";
    QTest::newRow("metres padded") << 1003.5 << "1+003,50"
                                   << "1+003.50";
    QTest::newRow("rounds up into the next km") << 999.996 << "1+000,00"
                                                << "1+000.00";
    QTest::newRow("negative") << -12.3 << "-0+012,30"
                              << "-0+012.30";
    QTest::newRow("negative rounding to zero") << -0.004 << "0+000,00"
                                               << "0+000.00";
    QTest::newRow("far") << 123456.785 << "123+456,79"
                         << "123+456.79";
}

void SettingOutTest::polishStation() {
    QFETCH(double, station);
    QFETCH(QString, comma);
    QFETCH(QString, point);
    QCOMPARE(QString::fromStdString(PolishStation(station, ',')), comma);
    QCOMPARE(QString::fromStdString(PolishStation(station, '.')), point);
}

void SettingOutTest::azimuth_data() {
    QTest::addColumn<double>("angle"); // direction angle, radians from east
    QTest::addColumn<double>("grads");
    QTest::newRow("north") << M_PI / 2 << 0.0;
    QTest::newRow("east") << 0.0 << 100.0;
    QTest::newRow("south") << -M_PI / 2 << 200.0;
    QTest::newRow("west") << M_PI << 300.0;
    QTest::newRow("just west of north") << M_PI / 2 + 1e-12 << 0.0;
    QTest::newRow("north-east, a turn later") << M_PI / 4 + 4 * M_PI << 50.0;
}

void SettingOutTest::azimuth() {
    QFETCH(double, angle);
    QFETCH(double, grads);
    const double g = AzimuthGrads(angle);
    QVERIFY(g >= 0 && g < 400);
    QVERIFY2(std::fabs(std::remainder(g - grads, 400)) < 1e-9, qPrintable(QString::number(g)));
}

void SettingOutTest::dialects() {
    const ExactAlignment axis = Axis(Design(test::kFactoryPolygon, 120, 100, 100, kGrid));
    const std::vector<SettingOutRow> rows = SettingOutRows(axis, 10);
    const std::string pl = WriteSettingOutCsv(rows, CsvDialect::Polish);
    const std::string gis = WriteSettingOutCsv(rows, CsvDialect::Gis);
    QVERIFY(pl.rfind("\xEF\xBB\xBFNr;Pikieta;Punkt;X;Y;Element;Azymut [g];Pikieta [m]\r\n", 0) ==
            0);
    QVERIFY(gis.rfind("Nr,Pikieta,Punkt,X,Y,Element,Azymut [g],Pikieta [m]\r\n", 0) == 0);
    const QStringList plLines = QString::fromUtf8(pl.c_str() + 3).split("\r\n", Qt::SkipEmptyParts);
    const QStringList gisLines = QString::fromUtf8(gis.c_str()).split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(plLines.size(), static_cast<int>(rows.size()) + 1);
    QCOMPARE(gisLines.size(), plLines.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QStringList a = plLines[static_cast<int>(i) + 1].split(';');
        const QStringList b = gisLines[static_cast<int>(i) + 1].split(',');
        QCOMPARE(a.size(), 8);
        QCOMPARE(b.size(), 8);
        const SettingOutRow& r = rows[i];
        // X, Y to the millimetre and the azimuth to 0.0001 g, read back from both dialects.
        QVERIFY(std::fabs(QString(a[3]).replace(',', '.').toDouble() - r.point.v) <= 5e-4 + 1e-9);
        QVERIFY(std::fabs(b[4].toDouble() - r.point.u) <= 5e-4 + 1e-9);
        QVERIFY(std::fabs(QString(a[6]).replace(',', '.').toDouble() - r.azimuth) <= 5e-5 + 1e-9);
        QCOMPARE(QString(a[3]).replace(',', '.'), b[3]);
        QVERIFY(!b[3].contains(','));
        QCOMPARE(a[5], QString::fromStdString(r.element));
        QCOMPARE(a[1], QString::fromStdString(PolishStation(r.station, ',')));
        // The chainage as a number: the station to the millimetre, in both dialects.
        QVERIFY(std::fabs(QString(a[7]).replace(',', '.').toDouble() - r.station) <= 5e-4 + 1e-9);
        QCOMPARE(QString(a[7]).replace(',', '.'), b[7]);
    }
    QVERIFY(pl.find("ŚŁK") != std::string::npos && pl.find("klotoida 2") != std::string::npos);
}

// 300 random curves whose first main point lies within a few millimetres of a step's multiple
// (either side of the half centimetre): no station is printed twice, every main point keeps
// its row and name, and the chainage column is the station.
void SettingOutTest::noStationPrintedTwice() {
    std::mt19937_64 rng(20261217);
    const auto uni = [&](double a, double b) {
        return std::uniform_real_distribution<>(a, b)(rng);
    };
    int replaced = 0, kept = 0;
    for (int i = 0; i < 300; ++i) {
        const double turn = (i % 2 ? 1 : -1) * uni(0.3, 2.2);
        const double h = uni(0, 6.28);
        const PlanPoint w{uni(-500, 500), uni(-500, 500)};
        const double e1 = uni(300, 700), e2 = uni(300, 700);
        const PlanPoint p1{w.u - e1 * std::cos(h), w.v - e1 * std::sin(h)};
        const PlanPoint p2{w.u + e2 * std::cos(h + turn), w.v + e2 * std::sin(h + turn)};
        // Clothoids that leave an arc between them (τ1 + τ2 below the turn).
        const double R = uni(80, 600), A1 = R * std::sqrt(std::fabs(turn) * uni(0.2, 0.9)),
                     A2 = R * std::sqrt(std::fabs(turn) * uni(0.2, 0.9));
        const auto zero = ExactAlignment::Build({p1, w, p2, R, A1, A2, 0});
        if (!zero) continue;
        const int step = kSettingOutSteps[i % std::size(kSettingOutSteps)];
        // PK1 moved to a multiple of the step and δ beyond it.
        const double pk1 = zero->MainPoints()[0].station;
        const double delta = uni(-0.009, 0.009);
        const double start = std::ceil(pk1 / step) * step - pk1 + step * (i % 7) + delta;
        const auto axis = ExactAlignment::Build({p1, w, p2, R, A1, A2, start});
        QVERIFY(axis);
        const std::vector<SettingOutRow> rows = SettingOutRows(*axis, step);
        const std::string csv = WriteSettingOutCsv(rows, CsvDialect::Gis);
        const QStringList lines = QString::fromStdString(csv).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), static_cast<int>(rows.size()) + 1);
        std::set<QString> printed;
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const QStringList f = lines[static_cast<int>(k) + 1].split(',');
            QVERIFY2(printed.insert(f[1]).second,
                     qPrintable(QString("design %1: %2 twice").arg(i).arg(f[1])));
            QVERIFY(std::fabs(f[7].toDouble() - rows[k].station) <= 5e-4 + 1e-9);
        }
        std::set<std::string> names;
        for (const SettingOutRow& r : rows)
            names.insert(r.name);
        for (const MainPoint& m : axis->MainPoints())
            QVERIFY2(names.count(m.name), m.name.c_str());
        // The step's row at PK1's multiple is there only when PK1 prints another station.
        const double multiple = std::round((pk1 + start) / step) * step;
        const bool stepRow = std::any_of(rows.begin(), rows.end(), [&](const SettingOutRow& r) {
            return r.name.empty() && r.station == multiple;
        });
        QCOMPARE(stepRow, std::fabs(delta) > 0.005 + 1e-6);
        (stepRow ? kept : replaced)++;
    }
    QVERIFY(replaced > 100 && kept > 50);
}

QTEST_GUILESS_MAIN(SettingOutTest)
#include "test_setting_out.moc"
