// End to end under a real X server: the program started as users start it, driven with the
// mouse and keyboard, its window read back pixel by pixel.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "geometry/solver.h"
#include "geometry/stationing.h"
#include "tests/support/factory_design.h"

using namespace vz;

namespace {

const QRgb kAxis = qRgb(250, 100, 100);
const QRgb kGrid = qRgb(220, 180, 180);
const QRgb kField = qRgb(230, 230, 230);
const QRgb kRing = qRgb(255, 0, 0); // the ring about the selected vertex of a route
const QRgb kTangent = qRgb(255, 255, 0);

// The route a design file holds: Punkt 1, the vertices and Punkt 2 as plan points (u is the
// file's Y, the easting; v its X, the northing), read with the toolkit's JSON reader alone.
std::vector<PlanPoint> RouteInFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QJsonObject a =
        QJsonDocument::fromJson(file.readAll()).object()["alignments"].toArray()[0].toObject();
    const auto point = [](const QJsonValue& p) {
        return PlanPoint{p["y"].toDouble(), p["x"].toDouble()};
    };
    std::vector<PlanPoint> route{point(a["point1"])};
    for (const QJsonValue& v : a["vertices"].toArray())
        route.push_back(point(v["point"]));
    route.push_back(point(a["point2"]));
    return route;
}

// The design a run of the program holds, from the same library the program uses.
struct Design {
    test::TangentPolygon points = test::kFactoryPolygon;
    float R = 120, A1 = 100, A2 = 100;

    Alignment Lay() const { return test::LayOut(points, R, A1, A2); }
};

class E2eTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void cleanupTestCase();
    void mainWindowTitle();
    void factoryPlan();
    void radiusScrollBarStep();
    void typedCoordinateAndPrzerys();
    void wheelZoom();
    void gridSwitch();
    void saveUndoAndReopenThroughTheMenu();
    void routeLaidByShiftClicks();
    void routeVertexDraggedUndoneAndReopened();
    void signalKeepsUnsavedChanges();
    void commandWindowTitle();

  private:
    // Finds the main window by its title and measures it; waits for its first plan.
    void FindWindow(const QString& title);
    QImage Grab() const;
    QImage PlanArea() const {
        return Grab().copy(rysOrigin_.x(), rysOrigin_.y(), rysSize_.width(), rysSize_.height());
    }
    // The paint box below the vertex table, which lies over its top right corner and shows
    // the selected row (a route of three vertices: 6 rows of 18 pixels, the table's group
    // ending 174 pixels below the client area's top).
    QImage PlanBelowTable() const {
        return Grab().copy(rysOrigin_.x(), rysOrigin_.y() + 180, rysSize_.width(),
                           rysSize_.height() - 180);
    }
    QPoint ToRys(double u, double v) const;
    QPoint ToRys(const PlanPoint& p) const { return ToRys(p.u, p.v); }
    // The plan point a pixel of the paint box shows (the inverse of ToRys, to the pixel).
    PlanPoint ToPlan(QPoint pixel) const;
    // The red ring about the selected vertex of a route, centred within a pixel of `p`.
    bool RingAt(const QImage& plan, QPoint p) const;
    // Types `path` into the file dialog titled `title` and confirms it.
    void AnswerFileDialog(const QString& title, const QString& path);
    // The window saved as `name`.png into the folder VZ_E2E_SHOTS names, when it names one.
    void Shot(const QString& name) const;
    // Gives the keyboard to the window whose title matches `pattern`.
    void Focus(const QString& pattern);
    // The mouse to pixel `p` of the paint box; Shift and a click there.
    void MouseTo(QPoint p);
    void ShiftClick(QPoint p);
    // Drags with the left button from `from` to `to` (paint box pixels) the vertex selected
    // by the press; the plan below the vertex table once released, or a null image when the
    // plan did not follow the mouse or the release was not seen.
    QImage DragVertex(QPoint from, QPoint to);
    // Whether the axis colour lies at the main points PK1, SLK and KK2 of `a`.
    bool AxisShown(const QImage& plan, const Alignment& a) const;
    void NewDesign();
    QImage StatusBar() const {
        return Grab().copy(window_.x(), window_.y() + windowSize_.height() - 19,
                           windowSize_.width(), 19);
    }
    bool ColourNear(const QImage& plan, QPoint p, QRgb colour, int radius = 2) const;
    void CheckAxis(const QImage& plan, const Alignment& a);
    void Xdo(const QStringList& args);
    void Click(int x, int y, int button = 1);
    // The exact title of the visible window whose title matches `pattern`; empty if none.
    QString WindowName(const QString& pattern);
    QImage WaitForChange(const QImage& before);

    QProcess app_;
    QTemporaryDir config_; // the program's settings, apart from the user's
    QPoint window_;        // top-left of the window on the screen
    int menuH_ = 0;        // height of the menu bar above the design's client area
    QSize windowSize_;
    QPoint rysOrigin_; // top-left of the paint box on the screen
    QSize rysSize_;
    int dx_ = 0; // shift of the right-hand controls from their design place
    float scale_ = 500;
    Design design_;
    char sep_ = ',';
    QString routeFile_ = config_.filePath(QStringLiteral("trasa.vzp"));
    std::vector<PlanPoint> route_; // Punkt 1, W1, W2, W3, Punkt 2 as saved
};

QImage E2eTest::Grab() const {
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

QPoint E2eTest::ToRys(double u, double v) const {
    const float fu = static_cast<float>(u), fv = static_cast<float>(v);
    return QPoint(int(rysSize_.width() * 0.5L + (fu - 0.0L) * 1000 / scale_),
                  int(rysSize_.height() * 0.5L - (fv - 0.0L) * 1000 / scale_));
}

PlanPoint E2eTest::ToPlan(QPoint pixel) const {
    // u = (column − W·0.5)·scale/1000, v = (H·0.5 − row)·scale/1000, the view centred on 0.
    return {(pixel.x() - rysSize_.width() * 0.5) * scale_ / 1000,
            (rysSize_.height() * 0.5 - pixel.y()) * scale_ / 1000};
}

bool E2eTest::RingAt(const QImage& plan, QPoint p) const {
    // The ring's radius is 9 pixels: red at its four compass points, none at its centre.
    for (const QPoint d : {QPoint(9, 0), QPoint(-9, 0), QPoint(0, 9), QPoint(0, -9)})
        if (!ColourNear(plan, p + d, kRing, 1)) return false;
    return !ColourNear(plan, p, kRing, 2);
}

void E2eTest::Shot(const QString& name) const {
    const QString folder = qEnvironmentVariable("VZ_E2E_SHOTS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    Grab().copy(QRect(window_, windowSize_)).save(folder + "/" + name + ".png");
}

bool E2eTest::ColourNear(const QImage& plan, QPoint p, QRgb colour, int radius) const {
    for (int y = p.y() - radius; y <= p.y() + radius; ++y)
        for (int x = p.x() - radius; x <= p.x() + radius; ++x)
            if (plan.valid(x, y) && (plan.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                return true;
    return false;
}

void E2eTest::CheckAxis(const QImage& plan, const Alignment& a) {
    const CurveLayout& L = a.layout;
    QVERIFY(L.HasClothoids);
    const QPoint pk1 = ToRys(L.Clothoid1StartU, L.Clothoid1StartV);
    const QPoint slk = ToRys(L.ArcBlock.ArcMidU, L.ArcBlock.ArcMidV);
    const QPoint kk2 = ToRys(L.Clothoid2StartU, L.Clothoid2StartV);
    QVERIFY2(ColourNear(plan, pk1, kAxis), "axis colour at PK1");
    QVERIFY2(ColourNear(plan, slk, kAxis), "axis colour at SLK");
    QVERIFY2(ColourNear(plan, kk2, kAxis), "axis colour at KK2");
}

void E2eTest::Xdo(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 0);
}

QString E2eTest::WindowName(const QString& pattern) {
    for (int k = 0; k < 50; ++k) {
        QProcess p;
        p.start(QStringLiteral("xdotool"),
                {"search", "--onlyvisible", "--name", pattern, "getwindowname"});
        p.waitForFinished(5000);
        const QString name = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        if (p.exitCode() == 0 && !name.isEmpty()) return name;
        QTest::qWait(100);
    }
    return QString();
}

void E2eTest::Click(int x, int y, int button) {
    Xdo({"mousemove", QString::number(window_.x() + x), QString::number(window_.y() + menuH_ + y),
         "click", QString::number(button)});
}

QImage E2eTest::WaitForChange(const QImage& before) {
    QImage now;
    for (int k = 0; k < 100; ++k) {
        QTest::qWait(50);
        now = PlanArea();
        if (now != before) {
            QTest::qWait(150); // let the paint settle
            return PlanArea();
        }
    }
    return now;
}

void E2eTest::initTestCase() {
    QVERIFY2(QGuiApplication::platformName() == QStringLiteral("xcb"), "runs on a real X server");
    sep_ = QLocale::system().decimalPoint() == QStringLiteral(",") ? ',' : '.';
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config_.path());
    app_.setProcessEnvironment(env);
    app_.start(QStringLiteral(VZ_APP_EXE), {});
    QVERIFY(app_.waitForStarted(10000));
    FindWindow(QStringLiteral("Vuzazoz v3"));
}

void E2eTest::FindWindow(const QString& title) {
    // The window: found by its caption, its geometry read from the X server (within a minute:
    // the machine may be busy).
    QString geometry;
    for (int k = 0; k < 600 && geometry.isEmpty(); ++k) {
        QTest::qWait(100);
        QProcess p;
        p.start("xdotool",
                {"search", "--onlyvisible", "--name", title, "getwindowgeometry", "--shell"});
        p.waitForFinished(5000);
        if (p.exitCode() == 0) geometry = QString::fromUtf8(p.readAllStandardOutput());
    }
    QVERIFY2(!geometry.isEmpty(), "the main window appears");
    QMap<QString, int> g;
    for (const QString& line : geometry.split('\n', Qt::SkipEmptyParts)) {
        const auto kv = line.split('=');
        if (kv.size() == 2) g[kv[0]] = kv[1].toInt();
    }
    window_ = QPoint(g["X"], g["Y"]);
    windowSize_ = QSize(g["WIDTH"], g["HEIGHT"]);
    // The menu bar lies above the design's 1062 x 935 client area, whose bottom 19 pixels are
    // the status bar; the paint box keeps its distances to all four edges of that area. Its
    // black frame, 2 pixels below the area's top, is the first black pixel down the window.
    // A window not painted yet is black from its top: it is waited for, not measured.
    menuH_ = 0;
    for (int k = 0; k < 600 && menuH_ <= 0; ++k) {
        QTest::qWait(100);
        const QImage screen = Grab();
        if ((screen.pixel(window_.x() + 400, window_.y()) & 0xFFFFFF) == 0) continue;
        for (int y = window_.y(); y < window_.y() + 100; ++y) {
            if ((screen.pixel(window_.x() + 400, y) & 0xFFFFFF) == 0) {
                menuH_ = y - window_.y() - 2;
                break;
            }
        }
    }
    QVERIFY2(menuH_ > 0, "the paint box lies below the menu bar");
    dx_ = windowSize_.width() - 1062;
    rysOrigin_ = window_ + QPoint(0, menuH_ + 2);
    rysSize_ = QSize(781 + dx_, 908 + windowSize_.height() - menuH_ - 935);
    // Wait for the first painted plan: the grey field inside the paint box.
    bool painted = false;
    for (int k = 0; k < 600 && !painted; ++k) {
        QTest::qWait(100);
        painted = ColourNear(PlanArea(), QPoint(rysSize_.width() - 10, rysSize_.height() - 10),
                             kField, 0);
    }
    QVERIFY2(painted, "the first paint shows the plan");
    QTest::qWait(300);
}

void E2eTest::cleanupTestCase() {
    app_.terminate();
    if (!app_.waitForFinished(5000)) app_.kill();
}

void E2eTest::mainWindowTitle() {
    // The caption exactly, with nothing appended by the toolkit.
    QCOMPARE(WindowName(QStringLiteral("Vuzazoz v3")), QStringLiteral("Vuzazoz v3"));
}

void E2eTest::factoryPlan() {
    const QImage plan = PlanArea();
    CheckAxis(plan, design_.Lay());
    // Grid crosses at two nodes away from every other layer.
    QVERIFY2(ColourNear(plan, ToRys(50, -100), kGrid, 0), "grid node (50, -100)");
    QVERIFY2(ColourNear(plan, ToRys(-100, -150), kGrid, 0), "grid node (-100, -150)");
    // The clothoid report in the top left holds text.
    int ink = 0;
    for (int y = 185; y < 420; ++y)
        for (int x = 10; x < 150; ++x)
            ink += (plan.pixel(x, y) & 0xFFFFFF) == 0;
    QVERIFY2(ink > 500, qPrintable(QString("report ink %1").arg(ink)));

    // The factory picture against the kept reference: at most 0.2 % of the pixels may differ
    // by more than 40 in a channel (font hinting, nothing more).
    const QString name = sep_ == ',' ? "factory_comma.png" : "factory_point.png";
    const QString refPath = QStringLiteral(VZ_TEST_SOURCE_DIR "/") + name;
    if (qEnvironmentVariableIsSet("VZ_E2E_WRITE_REFERENCE")) QVERIFY(plan.save(refPath));
    QImage ref(refPath);
    QVERIFY2(!ref.isNull(), qPrintable("reference " + refPath));
    ref = ref.convertToFormat(QImage::Format_RGB32);
    const QImage actual = plan.convertToFormat(QImage::Format_RGB32);
    QCOMPARE(actual.size(), ref.size());
    QImage diff(actual.size(), QImage::Format_RGB32);
    diff.fill(Qt::white);
    int differing = 0;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb a = actual.pixel(x, y), b = ref.pixel(x, y);
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b))});
            if (d > 40) {
                ++differing;
                diff.setPixel(x, y, qRgb(255, 0, 0));
            }
        }
    const int allowed = actual.width() * actual.height() / 500;
    if (differing > allowed) {
        actual.save(QStringLiteral(VZ_TEST_BINARY_DIR "/actual_") + name);
        diff.save(QStringLiteral(VZ_TEST_BINARY_DIR "/diff_") + name);
    }
    QVERIFY2(differing <= allowed,
             qPrintable(QString("%1 pixels differ (allowed %2); actual and diff written to %3")
                            .arg(differing)
                            .arg(allowed)
                            .arg(VZ_TEST_BINARY_DIR)));
}

void E2eTest::radiusScrollBarStep() {
    const QImage before = PlanArea();
    Click(873 + 180 - 8 + dx_, 8 + 9); // the right arrow of ScrollR: R 120 → 121
    const QImage after = WaitForChange(before);
    QVERIFY2(after != before, "the plan follows the scroll bar");
    design_.R = 121;
    CheckAxis(after, design_.Lay());
}

void E2eTest::typedCoordinateAndPrzerys() {
    // X of Punkt 2 (grid column 1, row 3) becomes 100; the grid sits in "Wskazanie".
    const int cellX = 507 + dx_ + 5 + 82 + 41, cellY = 8 + 47 + 3 * 18 + 9;
    Xdo({"mousemove", QString::number(window_.x() + cellX),
         QString::number(window_.y() + menuH_ + cellY), "click", "--repeat", "2", "1"});
    QTest::qWait(200);
    Xdo({"key", "ctrl+a"});
    Xdo({"type", "100"});
    const QImage before = PlanArea();
    Xdo({"key", "Return"}); // applies the typed value
    const QImage after = WaitForChange(before);
    QVERIFY2(after != before, "Return recomputes the typed design");
    design_.points.p2.v = 100;
    CheckAxis(after, design_.Lay());
    // "Przerys" draws the same design again.
    Click(507 + dx_ + 187 + 35, 8 + 20 + 12);
    QTest::qWait(300);
    CheckAxis(PlanArea(), design_.Lay());
}

void E2eTest::wheelZoom() {
    const QImage before = PlanArea();
    Xdo({"mousemove", QString::number(rysOrigin_.x() + 400), QString::number(rysOrigin_.y() + 400),
         "click", "4"});
    const QImage after = WaitForChange(before);
    QVERIFY2(after != before, "the wheel zooms");
    scale_ = static_cast<float>(500 * 0.9L);
    CheckAxis(after, design_.Lay());
}

void E2eTest::gridSwitch() {
    const QPoint node = ToRys(50, -100);
    QVERIFY(ColourNear(PlanArea(), node, kGrid, 0));
    const QImage before = PlanArea();
    Click(787 + dx_ + 4 + 8, 728 + 66 + 8); // "Siatka (50m)"
    QTest::qWait(200);
    // The switch takes effect at the next redraw: a wheel step down and up again.
    Xdo({"mousemove", QString::number(rysOrigin_.x() + 400), QString::number(rysOrigin_.y() + 400),
         "click", "5"});
    Xdo({"click", "4"});
    const QImage after = WaitForChange(before);
    QVERIFY2(!ColourNear(after, node, kGrid, 0), "no grid once it is switched off");
    CheckAxis(after, design_.Lay());
}

void E2eTest::saveUndoAndReopenThroughTheMenu() {
    // "Zapisz" (Ctrl+S) asks for a file name in the toolkit's own dialog, then the title
    // names the file.
    const QString path = config_.filePath(QStringLiteral("e2e.vzp"));
    Xdo({"key", "ctrl+s"});
    QVERIFY(!WindowName(QStringLiteral("^Zapisz projekt jako$")).isEmpty());
    QTest::qWait(300);
    Xdo({"type", path});
    Xdo({"key", "Return"});
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), 5000);
    QCOMPARE(WindowName(QStringLiteral("^e2e.vzp")), QStringLiteral("e2e.vzp — Vuzazoz"));
    // A change marks the title; Ctrl+Z takes it back to the saved design.
    QImage before = PlanArea();
    Click(873 + 180 - 8 + dx_, 8 + 9); // R 121 → 122
    WaitForChange(before);
    QCOMPARE(WindowName(QStringLiteral("^e2e.vzp")), QStringLiteral("e2e.vzp* — Vuzazoz"));
    before = PlanArea();
    Xdo({"key", "ctrl+z"});
    CheckAxis(WaitForChange(before), design_.Lay());
    QCOMPARE(WindowName(QStringLiteral("^e2e.vzp")), QStringLiteral("e2e.vzp — Vuzazoz"));
    // "Nowy" (Ctrl+N) brings the factory design back, "Otwórz" (Ctrl+O) the saved one.
    before = PlanArea();
    Xdo({"key", "ctrl+n"});
    CheckAxis(WaitForChange(before), Design{}.Lay());
    QCOMPARE(WindowName(QStringLiteral("^Vuzazoz v3")), QStringLiteral("Vuzazoz v3"));
    Xdo({"key", "ctrl+o"});
    QVERIFY(!WindowName(QStringLiteral("^Otwórz projekt$")).isEmpty());
    QTest::qWait(300);
    before = PlanArea();
    Xdo({"type", path});
    Xdo({"key", "Return"});
    CheckAxis(WaitForChange(before), design_.Lay());
    QCOMPARE(WindowName(QStringLiteral("^e2e.vzp")), QStringLiteral("e2e.vzp — Vuzazoz"));
}

void E2eTest::AnswerFileDialog(const QString& title, const QString& path) {
    QVERIFY2(!WindowName("^" + title + "$").isEmpty(), qPrintable(title));
    QTest::qWait(300);
    Xdo({"key", "ctrl+a"}); // the name the dialog offers gives way to the one typed
    Xdo({"type", path});
    Xdo({"key", "Return"});
}

void E2eTest::Focus(const QString& pattern) {
    // Without a window manager the keyboard stays where a closed dialog left it.
    Xdo({"search", "--onlyvisible", "--name", pattern, "windowfocus", "--sync"});
}

void E2eTest::MouseTo(QPoint p) {
    Xdo({"mousemove", QString::number(rysOrigin_.x() + p.x()),
         QString::number(rysOrigin_.y() + p.y())});
}

void E2eTest::ShiftClick(QPoint p) {
    MouseTo(p);
    Xdo({"keydown", "shift", "click", "1", "keyup", "shift"});
}

bool E2eTest::AxisShown(const QImage& plan, const Alignment& a) const {
    const CurveLayout& L = a.layout;
    return ColourNear(plan, ToRys(L.Clothoid1StartU, L.Clothoid1StartV), kAxis) &&
           ColourNear(plan, ToRys(L.ArcBlock.ArcMidU, L.ArcBlock.ArcMidV), kAxis) &&
           ColourNear(plan, ToRys(L.Clothoid2StartU, L.Clothoid2StartV), kAxis);
}

void E2eTest::NewDesign() {
    // "Nowy" (Ctrl+N): the factory design, drawn.
    Xdo({"key", "ctrl+n"});
    QCOMPARE(WindowName(QStringLiteral("^Vuzazoz v3")), QStringLiteral("Vuzazoz v3"));
    QVERIFY(QTest::qWaitFor([&] { return AxisShown(PlanArea(), Design{}.Lay()); }, 10000));
}

QImage E2eTest::DragVertex(QPoint from, QPoint to) {
    // Pressed, moved in five steps and released; before the release the plan shows the vertex
    // selected where the mouse is.
    MouseTo(from);
    Xdo({"mousedown", "1"});
    for (int k = 1; k <= 5; ++k)
        MouseTo(from + (to - from) * k / 5);
    const bool followed = QTest::qWaitFor([&] { return RingAt(PlanArea(), to); }, 10000);
    Xdo({"mouseup", "1"});
    // The release recomputes the slopes. A move after it, shown in the status bar, is painted
    // with the release's plan or after it: the plan grabbed then is the released one.
    const QImage status = StatusBar();
    MouseTo(to + QPoint(0, 30));
    const bool released = QTest::qWaitFor([&] { return StatusBar() != status; }, 10000);
    return followed && released ? PlanBelowTable() : QImage();
}

// A route laid with the mouse on the factory design: Shift and a click on its first tangent
// insert W1 there, on its second tangent W3 (the factory's vertex becomes W2).
void E2eTest::routeLaidByShiftClicks() {
    Focus(QStringLiteral("^e2e.vzp"));
    NewDesign();
    Click(507 + dx_ + 164 + 8, 8 + 1 + 8); // "Włącz klikanie"
    Shot("route0_factory");

    const PlanPoint p1 = test::kFactoryP1, w = test::kFactoryW, p2 = test::kFactoryP2;
    const auto along = [](PlanPoint a, PlanPoint b, double t) {
        return PlanPoint{a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t};
    };
    const QPoint tangent = ToRys(along(p1, w, 0.5)); // the first tangent, clear of labels
    const QPoint w1 = ToRys(along(p1, w, 0.6)), w3 = ToRys(along(w, p2, 0.95));
    ShiftClick(w1);
    QVERIFY2(QTest::qWaitFor([&] { return RingAt(PlanArea(), w1); }, 10000),
             "W1 inserted where it was clicked, selected");
    QVERIFY2(ColourNear(PlanArea(), tangent, kTangent), "the first tangent drawn");
    QCOMPARE(WindowName(QStringLiteral("^Vuzazoz v3")), QStringLiteral("Vuzazoz v3*"));
    Shot("route1_w1");
    // So near Punkt 2 W3's curve and the factory's overlap: the plan is left blank.
    ShiftClick(w3);
    QVERIFY2(QTest::qWaitFor([&] { return !ColourNear(PlanArea(), tangent, kTangent, 4); }, 10000),
             "a route whose curves overlap is not drawn");
    Shot("route2_w3");

    Xdo({"key", "ctrl+s"});
    AnswerFileDialog(QStringLiteral("Zapisz projekt jako"), routeFile_);
    QCOMPARE(WindowName(QStringLiteral("^trasa.vzp")), QStringLiteral("trasa.vzp — Vuzazoz"));
    Focus(QStringLiteral("^trasa.vzp"));
    // Punkt 1, W2 and Punkt 2 as they were; W1 and W3 where clicked, within a pixel.
    route_ = RouteInFile(routeFile_);
    QCOMPARE(route_.size(), std::size_t(5));
    const PlanPoint expected[] = {p1, ToPlan(w1), w, ToPlan(w3), p2};
    for (std::size_t k = 0; k < route_.size(); ++k) {
        const double off = std::hypot(route_[k].u - expected[k].u, route_[k].v - expected[k].v);
        QVERIFY2(off <= scale_ / 1000,
                 qPrintable(QString("route point %1 %2 m off").arg(k).arg(off)));
    }
}

// W2 dragged off, the drag undone, the route saved under a new name and opened after "Nowy":
// dragged again the same way, it draws as the first drag did.
void E2eTest::routeVertexDraggedUndoneAndReopened() {
    const QString second = config_.filePath(QStringLiteral("trasa2.vzp"));
    const QPoint from = ToRys(test::kFactoryW), to = from + QPoint(56, 40);
    // The first tangent, halfway from Punkt 1 to where W1 was clicked.
    const QPoint tangentW1 =
        ToRys((route_[0].u + route_[1].u) / 2, (route_[0].v + route_[1].v) / 2);
    const QImage undragged = PlanBelowTable();
    const QImage dragged = DragVertex(from, to);
    QVERIFY2(!dragged.isNull(), "the route follows the drag before the release");
    Shot("route3_dragged");
    QVERIFY2(!RingAt(PlanArea(), from) && ColourNear(PlanArea(), tangentW1, kTangent),
             "W2 where the drag left it, the route drawn");
    QCOMPARE(WindowName(QStringLiteral("^trasa.vzp")), QStringLiteral("trasa.vzp* — Vuzazoz"));
    // One step of "Cofnij" takes the whole drag back to the saved route.
    Xdo({"key", "ctrl+z"});
    QCOMPARE(WindowName(QStringLiteral("^trasa.vzp —")), QStringLiteral("trasa.vzp — Vuzazoz"));
    QTRY_VERIFY_WITH_TIMEOUT(PlanBelowTable() == undragged, 10000);
    Shot("route4_undone");

    Xdo({"key", "alt+p", "j"}); // "Plik", "Zapisz jako…"
    AnswerFileDialog(QStringLiteral("Zapisz projekt jako"), second);
    QCOMPARE(WindowName(QStringLiteral("^trasa2.vzp")), QStringLiteral("trasa2.vzp — Vuzazoz"));
    QVERIFY(RouteInFile(second) == route_);
    Focus(QStringLiteral("^trasa2.vzp"));
    NewDesign();
    Xdo({"key", "ctrl+o"});
    AnswerFileDialog(QStringLiteral("Otwórz projekt"), second);
    QCOMPARE(WindowName(QStringLiteral("^trasa2.vzp")), QStringLiteral("trasa2.vzp — Vuzazoz"));
    Focus(QStringLiteral("^trasa2.vzp"));
    QTRY_VERIFY_WITH_TIMEOUT(PlanBelowTable() == undragged, 10000);
    Shot("route5_reopened");
    const QImage again = DragVertex(from, to);
    Shot("route6_dragged_again");
    QVERIFY2(again == dragged, "the reopened route drags as the saved one did");

    // Back to e2e.vzp with picking off, as the following cases expect.
    Xdo({"key", "ctrl+z"});
    QCOMPARE(WindowName(QStringLiteral("^trasa2.vzp —")), QStringLiteral("trasa2.vzp — Vuzazoz"));
    Click(507 + dx_ + 164 + 8, 8 + 1 + 8);
    Xdo({"key", "ctrl+o"});
    AnswerFileDialog(QStringLiteral("Otwórz projekt"), config_.filePath(QStringLiteral("e2e.vzp")));
    QCOMPARE(WindowName(QStringLiteral("^e2e.vzp")), QStringLiteral("e2e.vzp — Vuzazoz"));
    Focus(QStringLiteral("^e2e.vzp"));
}

// SIGTERM with an unsaved change: the program keeps it beside the file and ends with 143; the
// next start offers it back ("Przywróć", the default button) as the unsaved design.
void E2eTest::signalKeepsUnsavedChanges() {
    const QString copy = config_.filePath(QStringLiteral("e2e.kopia.vzp"));
    const QImage before = PlanArea();
    Click(873 + 180 - 8 + dx_, 8 + 9); // R 121 → 122
    WaitForChange(before);
    design_.R = 122;
    QCOMPARE(WindowName(QStringLiteral("^e2e.vzp")), QStringLiteral("e2e.vzp* — Vuzazoz"));
    app_.terminate();
    QVERIFY(app_.waitForFinished(10000));
    QCOMPARE(app_.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app_.exitCode(), 128 + 15);
    QVERIFY(QFile::exists(copy));

    app_.start(QStringLiteral(VZ_APP_EXE), {});
    QVERIFY(app_.waitForStarted(10000));
    QVERIFY2(!WindowName(QStringLiteral("^Vuzazoz$")).isEmpty(), "the restore offer");
    Xdo({"search", "--onlyvisible", "--name", "^Vuzazoz$", "windowfocus", "--sync"});
    QTest::qWait(300);
    Xdo({"key", "Return"});
    QCOMPARE(WindowName(QStringLiteral("^e2e.vzp")), QStringLiteral("e2e.vzp* — Vuzazoz"));
    FindWindow(QStringLiteral("^e2e.vzp"));
    scale_ = 500; // a new start shows the design in the starting view
    CheckAxis(PlanArea(), design_.Lay());
    QVERIFY(QFile::exists(copy)); // kept until the restored design is saved
}

void E2eTest::commandWindowTitle() {
    // "Edycja" opens the command window; its caption is exactly "Komendy". It stays open
    // (modal) until the program ends, so this runs last.
    Click(787 + dx_ + 163 + 37, 728 + 40 + 11);
    QCOMPARE(WindowName(QStringLiteral("^Komendy")), QStringLiteral("Komendy"));
}

} // namespace

QTEST_MAIN(E2eTest)
#include "test_e2e_x11.moc"
