// The batch mode run as a program with no display at all: exit codes, outputs, messages.
#include <QtTest>
#include <filesystem>

#include <sys/stat.h>

#include "design/computed_design.h"
#include "design/factory_design.h"
#include "document/design_file.h"
#include "render/recording_canvas.h"
#include "render/report.h"
#include "tests/support/file_bytes.h"
#include "tests/support/full_disk.h"
#include "tests/support/route_designs.h"
#include "tests/support/route_inputs.h"

using namespace vz;

namespace {

struct Run {
    int code = -1;
    QString out;
    QString err;
};

// A program started with neither a display nor a platform named.
Run Launch(const QString& program, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    p.setProcessEnvironment(env);
    p.start(program, args);
    Run r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) return r;
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

Run Start(const QStringList& args) {
    return Launch(VZ_APP_EXE, args);
}

// The program run by a shell: for standard output redirected or closed, and for paths
// whose bytes are no UTF-8 (printf-escaped in `script`, "$0" the program).
Run StartInShell(const QString& script) {
    return Launch("/bin/sh", {"-c", script, VZ_APP_EXE});
}

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The X, Y columns of a Polish-dialect table.
std::vector<std::pair<double, double>> Points(const QByteArray& csv) {
    std::vector<std::pair<double, double>> out;
    const QStringList lines = QString::fromUtf8(csv).split("\r\n", Qt::SkipEmptyParts);
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList f = lines[i].split(';');
        out.emplace_back(QString(f.value(3)).replace(',', '.').toDouble(),
                         QString(f.value(4)).replace(',', '.').toDouble());
    }
    return out;
}

} // namespace

class BatchModeTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void exitCodes_data();
    void exitCodes();
    void designFileToEveryOutput();
    void alignmentChosenByName();
    void landXmlInputGivesTheSameTable_data();
    void landXmlInputGivesTheSameTable();
    void planAsDxfAndPdfAtScale();
    void seriesOfSheets();
    void reportIsThePlans_data();
    void reportIsThePlans();
    void routeToEveryOutput();
    void outputOntoTheInput_data();
    void outputOntoTheInput();
    void standardOutput();
    void fullDiskLeavesEveryOutputAsItWas();
    void pathsWhoseBytesAreNoUtf8();

  private:
    QTemporaryDir dir_;
    QString Path(const QString& name) const { return dir_.filePath(name); }
};

void BatchModeTest::initTestCase() {
    QVERIFY(dir_.isValid());
    DesignInputs factory = FactoryDesignInputs('.');
    QCOMPARE(SaveDesignFile(Path("fabryczny.vzp"), factory), QString());
    // Punkt 2 on the line Punkt 1 – W: the tangents are parallel.
    factory.point2 = {ReadNumberInput("360,32", '.'), ReadNumberInput("170,46", '.')};
    QCOMPARE(SaveDesignFile(Path("rownolegle.vzp"), factory), QString());
    DesignInputs longRoad = FactoryDesignInputs('.');
    longRoad.point1 = {ReadNumberInput("0", '.'), ReadNumberInput("0", '.')};
    longRoad.vertex = {ReadNumberInput("15000", '.'), ReadNumberInput("15000", '.')};
    longRoad.point2 = {ReadNumberInput("15000", '.'), ReadNumberInput("30000", '.')};
    QCOMPARE(SaveDesignFile(Path("dlugi.vzp"), longRoad), QString());
    // Punkt 1 6 000 km away, R 3·10³⁸: no design a file may hold (written by hand, as the
    // program would refuse to save them).
    const QByteArray factoryFile = Read(Path("fabryczny.vzp"));
    test::WriteAll(Path("daleko.vzp"), QByteArray(factoryFile).replace("-265.32", "-6000000"));
    test::WriteAll(Path("r3e38.vzp"),
                   QByteArray(factoryFile).replace("\"radius\": 120", "\"radius\": 3e38"));
    QVERIFY(Read(Path("daleko.vzp")) != factoryFile && Read(Path("r3e38.vzp")) != factoryFile);
    QFile text(Path("tekst.xml"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("X;Y\n1;2\n");
    // Two alignments, each a plain arc R 100 between two straights, the second 1 km east;
    // written by hand.
    QString two = "<LandXML version='1.2'><Units><Metric linearUnit='meter' "
                  "angularUnit='radians' directionUnit='radians'/></Units><Alignments>";
    for (const auto& [name, east] : {std::pair{"A", 0}, {"B", 1000}}) {
        const auto p = [east](int n, int e) { return QString("%1 %2").arg(n).arg(e + east); };
        two += QString("<Alignment name='%1'><CoordGeom>"
                       "<Line><Start>%2</Start><End>%3</End></Line>"
                       "<Curve rot='ccw' radius='100'><Start>%3</Start><Center>%4</Center>"
                       "<End>%5</End></Curve>"
                       "<Line><Start>%5</Start><End>%6</End></Line></CoordGeom></Alignment>")
                   .arg(name, p(0, 0), p(0, 100), p(100, 100), p(100, 200), p(300, 200));
    }
    test::WriteAll(Path("dwie_osie.xml"), (two + "</Alignments></LandXML>").toUtf8());
    for (const char* pipe : {"potok.xml", "potok.vzp"})
        QCOMPARE(mkfifo(QFile::encodeName(Path(pipe)).constData(), 0600), 0);
}

void BatchModeTest::exitCodes_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message"); // part of the one line on stderr
    const QString vzp = Path("fabryczny.vzp");
    QTest::newRow("no file after --batch") << QStringList{"--batch"} << 64 << "brak nazwy pliku";
    QTest::newRow("unknown argument")
        << QStringList{"--batch", vzp, "--svg", "a.svg"} << 64 << "nieznany argument „--svg”";
    QTest::newRow("scale not offered")
        << QStringList{"--batch", vzp, "--pdf", Path("a.pdf"), "--scale", "300"} << 64
        << "250, 500, 1000, 2000, 5000, 10000 (podano 300)";
    QTest::newRow("scale without a PDF")
        << QStringList{"--batch", vzp, "--scale", "500"} << 64 << "wymagają --pdf";
    QTest::newRow("paper unknown")
        << QStringList{"--batch", vzp, "--pdf", Path("a.pdf"), "--paper", "A5"} << 64
        << "A4, A3, A2, A1, A0 (podano A5)";
    QTest::newRow("overlap without a series")
        << QStringList{"--batch", vzp, "--pdf", Path("a.pdf"), "--overlap", "10"} << 64
        << "--overlap wymaga --sheets";
    QTest::newRow("overlap beyond 100 mm")
        << QStringList{"--batch", vzp, "--pdf", Path("a.pdf"), "--sheets", "--overlap", "150"} << 64
        << "od 0 do 100 (podano 150)";
    QTest::newRow("series without a PDF")
        << QStringList{"--batch", vzp, "--sheets"} << 64 << "wymagają --pdf";
    // 36 km of road at 1:250 on A4: more sheets than a series may have, nothing written.
    QTest::newRow("series of more than 500 sheets")
        << QStringList{"--batch",  Path("dlugi.vzp"), "--pdf", Path("dlugi.pdf"),
                       "--sheets", "--scale",         "250"}
        << 3 << "więcej niż 500. Wybierz mniejszą skalę, np. 1:";
    // The factory plan is 340 m north to south: on A3 at 1:1000 the plan area holds 253 m.
    QTest::newRow("plan larger than the sheet, nothing written")
        << QStringList{"--batch",        vzp,       "--dxf", Path("duzy.dxf"), "--pdf",
                       Path("duzy.pdf"), "--scale", "500",   "--paper",        "A3"}
        << 3 << "w skali 1:500; mieści się w skali 1:2000 (--scale 2000)";
    QTest::newRow("step not offered")
        << QStringList{"--batch", vzp, "--csv", Path("a.csv"), "--step", "7"} << 64 << "5, 10";
    QTest::newRow("step without a table")
        << QStringList{"--batch", vzp, "--step", "20"} << 64 << "wymagają --csv";
    QTest::newRow("directions without a LandXML file")
        << QStringList{"--batch", vzp, "--csv", Path("a.csv"), "--landxml-dirs", "cw"} << 64
        << "--landxml-dirs wymaga --landxml";
    QTest::newRow("directions unknown")
        << QStringList{"--batch", vzp, "--landxml", Path("a.xml"), "--landxml-dirs", "north"} << 64
        << "--landxml-dirs przyjmuje cw";
    QTest::newRow("two alignments, none chosen")
        << QStringList{"--batch", Path("dwie_osie.xml"), "--report"} << 2
        << "plik zawiera kilka osi („A”, „B”); wybierz jedną opcją --alignment NAZWA";
    QTest::newRow("an alignment the file has not")
        << QStringList{"--batch", Path("dwie_osie.xml"), "--alignment", "C", "--report"} << 2
        << "nie zawiera osi z łukiem o nazwie „C” (osie z łukami: „A”, „B”)";
    QTest::newRow("dialect unknown")
        << QStringList{"--batch", vzp, "--csv", Path("a.csv"), "--dialect", "xls"} << 64
        << "pl albo gis";
    QTest::newRow("missing file") << QStringList{"--batch", Path("brak.vzp")} << 2 << "brak.vzp";
    QTest::newRow("missing LandXML")
        << QStringList{"--batch", Path("brak.xml")} << 2 << "nie można odczytać";
    QTest::newRow("not LandXML") << QStringList{"--batch", Path("tekst.xml")} << 2 << "XML";
    QTest::newRow("invalid design")
        << QStringList{"--batch", Path("rownolegle.vzp"), "--report"} << 3 << "niepoprawny";
    QTest::newRow("invalid design, no IFC file")
        << QStringList{"--batch", Path("rownolegle.vzp"), "--ifc", Path("rownolegle.ifc")} << 3
        << "niepoprawny";
    QTest::newRow("no file after --ifc")
        << QStringList{"--batch", vzp, "--ifc"} << 64 << "po --ifc brak nazwy pliku";
    // A design whose axis would reach 1000 km (a table every 5 m would have held more than a
    // million points) is no longer opened.
    QTest::newRow("axis too long, nothing written")
        << QStringList{"--batch", Path("daleko.vzp"), "--landxml", Path("daleko.xml"),
                       "--csv",   Path("daleko.csv"), "--step",    "5"}
        << 2 << "leżą za daleko od siebie";
    QTest::newRow("R 3e38, nothing written")
        << QStringList{"--batch",         Path("r3e38.vzp"), "--landxml",
                       Path("r3e38.xml"), "--dxf",           Path("r3e38.dxf")}
        << 2 << "alignments[0].vertices[0].radius („3e38”) jest poza zakresem ±100 000 m";
    QTest::newRow("--batch twice")
        << QStringList{"--batch", vzp, "--batch", Path("inny.vzp"), "--csv", Path("a.csv")} << 64
        << "opcję --batch podano więcej niż raz";
    QTest::newRow("an output twice")
        << QStringList{"--batch", vzp, "--csv", Path("a.csv"), "--csv", Path("b.csv")} << 64
        << "opcję --csv podano więcej niż raz";
    QTest::newRow("two outputs on one path")
        << QStringList{"--batch", vzp, "--landxml", Path("jeden.txt"), "--csv", Path("jeden.txt")}
        << 64 << "--landxml i --csv wskazują ten sam plik";
    QTest::newRow("two outputs on one path, spelt apart")
        << QStringList{"--batch", vzp,
                       "--dxf",   Path("jeden.dxf"),
                       "--pdf",   Path("../") + QFileInfo(dir_.path()).fileName() + "/jeden.dxf"}
        << 64 << "--dxf i --pdf wskazują ten sam plik";
    QTest::newRow("two outputs to standard output")
        << QStringList{"--batch", vzp, "--csv", "-", "--report"} << 64
        << "na standardowe wyjście („-”) może iść tylko jeden wynik, a podano --csv i --report";
    QTest::newRow("output a folder")
        << QStringList{"--batch", vzp, "--csv", dir_.path()} << 64 << "pod tą nazwą jest folder";
    QTest::newRow("output a device") << QStringList{"--batch", vzp, "--dxf", "/dev/null"} << 64
                                     << "„/dev/null”: to jest urządzenie, a nie zwykły plik";
    QTest::newRow("output /dev/stdout into a pipe")
        << QStringList{"--batch", vzp, "--csv", "/dev/stdout"} << 64
        << "to jest potok nazwany (FIFO), a nie zwykły plik";
    QTest::newRow("input a named pipe")
        << QStringList{"--batch", Path("potok.xml"), "--csv", Path("a.csv")} << 2
        << "nie można odczytać pliku „" + Path("potok.xml") +
               "”: to nie jest zwykły plik, lecz potok nazwany (FIFO)";
    QTest::newRow("input an endless device")
        << QStringList{"--batch", "/dev/zero", "--csv", Path("a.csv")} << 2
        << "to nie jest zwykły plik, lecz urządzenie";
    QTest::newRow("input a design file that is a pipe")
        << QStringList{"--batch", Path("potok.vzp"), "--csv", Path("a.csv")} << 2
        << "to nie jest zwykły plik, lecz potok nazwany (FIFO)";
    QTest::newRow("input a folder") << QStringList{"--batch", dir_.path(), "--csv", Path("a.csv")}
                                    << 2 << "to jest folder, nie plik";
    QTest::newRow("output cannot be written")
        << QStringList{"--batch", vzp, "--landxml", Path("brak/os.xml")} << 4 << "os.xml";
}

void BatchModeTest::exitCodes() {
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    const Run r = Start(args);
    QCOMPARE(r.code, code);
    QVERIFY2(r.err.startsWith("Vuzazoz: ") && r.err.count('\n') == 1, qPrintable(r.err));
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
    // A failed run leaves no output behind.
    for (qsizetype i = 0; i + 1 < args.size(); ++i) {
        const QString& out = args[i + 1];
        const bool made = out == "-" || out.startsWith("/dev/") || out == dir_.path();
        if ((args[i] == "--landxml" || args[i] == "--ifc" || args[i] == "--csv" ||
             args[i] == "--dxf" || args[i] == "--pdf") &&
            !made)
            QVERIFY2(!QFile::exists(out), qPrintable(out));
    }
}

void BatchModeTest::designFileToEveryOutput() {
    const Run help = Start({"--help"});
    QCOMPARE(help.code, 0);
    QVERIFY(help.out.contains("vuzazoz --batch PLIK") && help.out.contains("Kody wyjścia"));

    const QString xml = Path("os.xml"), csv = Path("tyczenie.csv"), gis = Path("gis.csv");
    const QString ifc = Path("os.ifc");
    qputenv("SOURCE_DATE_EPOCH", "1700000000");
    const Run r = Start({"--batch", Path("fabryczny.vzp"), "--landxml", xml, "--ifc", ifc, "--csv",
                         csv, "--step", "25", "--report"});
    QCOMPARE(r.code, 0);
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    // The plan's report: the two clothoid columns side by side.
    QVERIFY2(r.out.contains("KLOTOIDA 1") && r.out.contains("KLOTOIDA 2"), qPrintable(r.out));
    QVERIFY2(QRegularExpression(" A1 = 100[.,]00 +A2 = 100[.,]00\n").match(r.out).hasMatch(),
             qPrintable(r.out));
    QProcess lint;
    lint.setProcessChannelMode(QProcess::MergedChannels);
    lint.start("xmllint", {"--noout", "--schema", VZ_LANDXML_XSD, xml});
    QVERIFY(lint.waitForFinished(60000));
    QVERIFY2(lint.exitCode() == 0, lint.readAll().constData());
    QVERIFY(Read(xml).contains("date=\"2023-11-14\" time=\"22:13:20Z\""));
    // The IFC file of the same design, named after the design file, with the fixed date.
    const QByteArray step = Read(ifc);
    QVERIFY(step.startsWith("ISO-10303-21;") && step.contains("FILE_SCHEMA(('IFC4X3_ADD2'));"));
    QVERIFY(step.contains("FILE_NAME('fabryczny.ifc','2023-11-14T22:13:20Z'"));
    QVERIFY(step.contains("IFCALIGNMENT(") && step.contains(".CLOTHOID."));
    const QByteArray table = Read(csv);
    QVERIFY(table.startsWith("\xEF\xBB\xBFNr;Pikieta;"));
    QVERIFY(table.contains(";0+025,00;;") && table.contains(";PŁK;"));

    QCOMPARE(Start({"--batch", Path("fabryczny.vzp"), "--csv", gis, "--dialect", "gis"}).code, 0);
    const QByteArray g = Read(gis);
    QVERIFY(g.startsWith("Nr,Pikieta,") && g.contains(",0+020.00,,"));
}

// Of a file with two alignments the one named is taken: its table starts where it starts.
void BatchModeTest::alignmentChosenByName() {
    const QString csv = Path("os_b.csv");
    const Run r = Start({"--batch", Path("dwie_osie.xml"), "--alignment", "B", "--csv", csv});
    QCOMPARE(r.code, 0);
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    const auto points = Points(Read(csv));
    QVERIFY(!points.empty());
    QCOMPARE(points.front(), std::make_pair(0.0, 1000.0));
}

void BatchModeTest::landXmlInputGivesTheSameTable_data() {
    QTest::addColumn<QStringList>("directions"); // the export's options
    QTest::addColumn<QString>("summary");        // how the import reads them
    QTest::newRow("the schema's directions")
        << QStringList{} << "od północy przeciwnie do ruchu wskazówek zegara";
    QTest::newRow("clockwise azimuths") << QStringList{"--landxml-dirs", "cw"}
                                        << "azymuty od północy zgodnie z ruchem wskazówek zegara";
    QTest::newRow("counter-clockwise asked for")
        << QStringList{"--landxml-dirs", "ccw"} << "od północy przeciwnie do ruchu wskazówek";
}

// The factory design through a LandXML file (directions either way) gives the same table, and
// the report begins with the import's summary.
void BatchModeTest::landXmlInputGivesTheSameTable() {
    QFETCH(QStringList, directions);
    QFETCH(QString, summary);
    const QString xml = Path("wejscie.xml");
    QCOMPARE(Start(QStringList{"--batch", Path("fabryczny.vzp"), "--landxml", xml, "--csv",
                               Path("z_projektu.csv")} +
                   directions)
                 .code,
             0);
    const Run r = Start({"--batch", xml, "--csv", Path("z_landxml.csv"), "--report"});
    QCOMPARE(r.code, 0);
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    QVERIFY(r.out.contains("KLOTOIDA 1"));
    const QStringList lines = r.out.split('\n');
    QCOMPARE(lines.value(0), "Import LandXML:");
    QVERIFY2(lines.value(1).startsWith("Kierunki: " + summary) &&
                 lines.value(1).contains("zgodnych ze współrzędnymi 8 z 8"),
             qPrintable(lines.value(1)));
    QVERIFY2(lines.value(2).contains("tolerancja pliku"), qPrintable(lines.value(2)));
    const auto a = Points(Read(Path("z_projektu.csv")));
    const auto b = Points(Read(Path("z_landxml.csv")));
    QVERIFY(a.size() > 10);
    QCOMPARE(b.size(), a.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        QVERIFY(std::fabs(a[i].first - b[i].first) <= 1.5e-3);
        QVERIFY(std::fabs(a[i].second - b[i].second) <= 1.5e-3);
    }
}

// The plan of the factory design as DXF and as a PDF at 1:2000 on A3, read back by the export
// tests' independent checkers: the axis with its true arc, the page's size, the first tangent
// measured on the page at the scale, the title block.
void BatchModeTest::planAsDxfAndPdfAtScale() {
    const QString dxf = Path("plan.dxf"), pdf = Path("plan.pdf");
    const Run r = Start({"--batch", Path("fabryczny.vzp"), "--dxf", dxf, "--pdf", pdf, "--scale",
                         "2000", "--paper", "A3"});
    QCOMPARE(r.code, 0);
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    const auto check = [](const char* checker, const QString& file, const QJsonObject& expect) {
        QTemporaryFile json;
        if (!json.open()) return QString("cannot write the expectations");
        json.write(QJsonDocument(expect).toJson());
        json.close();
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start("/usr/bin/python3",
                {QString(VZ_TEST_SOURCE_DIR "/../exports/") + checker, file, json.fileName()});
        if (!p.waitForFinished(120000)) return QString("the checker did not finish");
        const QString out = QString::fromUtf8(p.readAll());
        return p.exitCode() == 0 ? QString() : (out.isEmpty() ? QString("failed") : out);
    };
    const QString dxfReport =
        check("check_dxf.py", dxf,
              QJsonObject{{"layers", QJsonObject{{"OS", 1}, {"SKARPY", 30}}},
                          {"min_counts", QJsonObject{{"OS:ARC", 1}, {"OS:POLYLINE", 2}}}});
    QVERIFY2(dxfReport.isEmpty(), qPrintable(dxfReport));
    // Punkt 1 (X −265.32, Y −181.58) to W (X 47.50, Y −5.56): 176.02 m east, 312.82 m north.
    const QString pdfReport =
        check("check_pdf.py", pdf,
              QJsonObject{{"page_mm", QJsonArray{420.0, 297.0}},
                          {"segments", QJsonArray{QJsonArray{176.02 / 2, 312.82 / 2}}},
                          {"texts", QJsonArray{"Skala 1:2000", "Plik: fabryczny.vzp"}}});
    QVERIFY2(pdfReport.isEmpty(), qPrintable(pdfReport));
}

// The series on upright A4 sheets at 1:500 with a 10 mm overlap: the overview and the sheets,
// each with its number, match lines and labels as the checker of series reads them.
void BatchModeTest::seriesOfSheets() {
    const QString pdf = Path("arkusze.pdf");
    const Run r = Start({"--batch", Path("fabryczny.vzp"), "--pdf", pdf, "--sheets", "--scale",
                         "500", "--paper", "a4", "--portrait", "--overlap", "10"});
    QCOMPARE(r.code, 0);
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    QTemporaryFile json;
    QVERIFY(json.open());
    json.write(QJsonDocument(QJsonObject{{"scale", 500},
                                         {"series", true},
                                         {"page_mm", QJsonArray{210.0, 297.0}},
                                         {"label_rgb", QJsonArray{}},
                                         {"match_rgb", QJsonArray{190 / 255.0, 0, 190 / 255.0}}})
                   .toJson());
    json.close();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("/usr/bin/python3",
            {QString(VZ_TEST_SOURCE_DIR "/../exports/check_sheets.py"), pdf, json.fileName()});
    QVERIFY(p.waitForFinished(240000));
    QVERIFY2(p.exitCode() == 0, p.readAll().constData());
}

void BatchModeTest::reportIsThePlans_data() {
    QTest::addColumn<QString>("speed"); // at 80 km/h the criteria admit no A at R = 120
    QTest::addColumn<int>("lines");
    QTest::newRow("transition curves") << "50" << 16;
    QTest::newRow("plain arc") << "80" << 5;
}

// --report prints the lines the plan writes: a line per row of the plan's text, the clothoid
// columns side by side with blanks between them.
void BatchModeTest::reportIsThePlans() {
    QFETCH(QString, speed);
    QFETCH(int, lines);
    DesignInputs in = FactoryDesignInputs('.');
    in.speed = ReadNumberInput(speed.toStdString(), '.');
    const QString file = Path("raport_" + speed + ".vzp");
    QCOMPARE(SaveDesignFile(file, in), QString());
    const Run r = Start({"--batch", file, "--report"});
    QCOMPARE(r.code, 0);
    // The plan's texts by row and column; the separator is the locale's in both.
    const ComputedDesign d = ComputeDesign(in);
    RecordingCanvas plan;
    static const GlyphTable noGlyphs{};
    const DrawContext ctx{plan, ScreenMap(ViewTransform{}, plan.Width(), plan.Height()), noGlyphs,
                          '.', d.design.origin};
    DrawElementReport(ctx, d.design.alignment, d.design.report, ReportOptions{});
    std::map<Pixel, std::map<Pixel, QString>> rows;
    for (const CanvasOp& op : plan.Ops())
        if (op.kind == CanvasOp::Kind::Text) rows[op.y][op.x] = QString::fromStdString(op.text);
    const QStringList printed = QString(r.out).replace(',', '.').split('\n', Qt::SkipEmptyParts);
    QCOMPARE(printed.size(), lines);
    QCOMPARE(qsizetype(rows.size()), printed.size());
    qsizetype k = 0;
    for (const auto& [y, columns] : rows) {
        const QString& line = printed[k++];
        const QString first = columns.begin()->second, last = columns.rbegin()->second;
        QVERIFY2(line.startsWith(first) && line.endsWith(last), qPrintable(line));
        if (columns.size() == 2)
            QVERIFY2(line.mid(first.size(), line.size() - first.size() - last.size())
                         .contains(QRegularExpression("^  +$")),
                     qPrintable(line));
    }
}

// A route of three vertices from km 1+250: every output, the LandXML read back as the same
// route, and the report of each curve under its vertex name followed by the table of the
// axis's elements, whose stations run on from the start station.
void BatchModeTest::routeToEveryOutput() {
    const RouteInput route = test::RouteThrough(
        test::Legs({-300, -200}, 0.9, {500, 600, 550, 450}, {-0.6, 0.7, -0.5}), 300, 150, 150);
    const DesignInputs in = test::RouteInputs(route, '.', "1+250");
    const QString file = Path("trasa.vzp");
    QCOMPARE(SaveDesignFile(file, in), QString());
    const QString xml = Path("trasa.xml"), csv = Path("trasa.csv");
    const Run r = Start({"--batch", file, "--landxml", xml, "--ifc", Path("trasa.ifc"), "--csv",
                         csv, "--dxf", Path("trasa.dxf"), "--report"});
    QCOMPARE(r.code, 0);
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    QProcess lint;
    lint.start("xmllint", {"--noout", "--schema", VZ_LANDXML_XSD, xml});
    QVERIFY(lint.waitForFinished(60000));
    QVERIFY2(lint.exitCode() == 0, lint.readAll().constData());
    QVERIFY(Read(xml).contains("staStart=\"1250.000000\"") && Read(xml).contains("\"KK3\""));
    QVERIFY(Read(Path("trasa.ifc")).count(".CIRCULARARC.") == 3);
    QVERIFY(Read(Path("trasa.dxf")).startsWith("  0\r\nSECTION") ||
            Read(Path("trasa.dxf")).startsWith("  0\nSECTION"));
    const QByteArray table = Read(csv);
    QVERIFY(table.contains(";1+250,00;P1;") && table.contains(";PŁK3;") && table.contains(";P2;"));

    // The report: W1, W2, W3 each over its curve's report, then the elements.
    const QStringList out = QString(r.out).replace(',', '.').split('\n');
    const int w2 = int(out.indexOf("W2")), w3 = int(out.indexOf("W3"));
    const int elements = int(out.indexOf("Elementy osi:"));
    QVERIFY(out.first() == "W1" && w2 > 1 && w3 > w2 && elements > w3);
    QVERIFY(out[1].contains("KLOTOIDA 1") && out[w2 + 1].contains("KLOTOIDA 1"));
    QVERIFY(out[elements + 1].startsWith("Nr  Element") &&
            out[elements + 1].endsWith("Azymut [g]"));
    QStringList kinds;
    QString lastEnd = "1+250.00";
    for (int k = elements + 2; k < out.size() && !out[k].isEmpty(); ++k) {
        const QStringList cells = out[k].split(' ', Qt::SkipEmptyParts);
        QCOMPARE(cells.size(), 9 + (cells.value(5) == "R" || cells.value(5) == "A"));
        kinds << cells[1];
        QCOMPARE(cells[2], lastEnd); // each element starts where the one before ends
        lastEnd = cells[3];
    }
    QCOMPARE(kinds.join(' '), QString("prosta klotoida łuk klotoida prosta klotoida łuk klotoida "
                                      "prosta klotoida łuk klotoida prosta"));
    // The last element ends at Punkt 2's station in the table.
    const QStringList rows = QString::fromUtf8(table).split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(rows.last().split(';').value(1), QString(lastEnd).replace('.', ','));

    // The LandXML written comes back as the same route: the same report, coordinates read back
    // to the micrometre, which may tip a last printed digit.
    const Run again = Start({"--batch", xml, "--report"});
    QCOMPARE(again.code, 0);
    QVERIFY2(again.err.isEmpty(), qPrintable(again.err));
    QStringList back = QString(again.out).replace(',', '.').split('\n');
    // The import's summary comes first, up to an empty line.
    QCOMPARE(back.value(0), QString("Import LandXML:"));
    back = back.mid(back.indexOf(QString()) + 1);
    QCOMPARE(back.size(), out.size());
    for (int k = 0; k < out.size(); ++k) {
        const QStringList a = out[k].split(' ', Qt::SkipEmptyParts);
        const QStringList b = back[k].split(' ', Qt::SkipEmptyParts);
        QCOMPARE(b.size(), a.size());
        for (int c = 0; c < a.size(); ++c) {
            bool number = false;
            const double x = a[c].toDouble(&number);
            if (number)
                QVERIFY2(std::fabs(b[c].toDouble() - x) <= 1.01e-3, qPrintable(back[k]));
            else
                QCOMPARE(b[c], a[c]);
        }
    }
}

void BatchModeTest::outputOntoTheInput_data() {
    QTest::addColumn<QString>("input");  // as the command line names it, in the test's folder
    QTest::addColumn<QString>("output"); // the same file by another name, or the same name
    QTest::addColumn<QString>("option");
    QTest::newRow("same name") << "we.vzp"
                               << "we.vzp"
                               << "--csv";
    QTest::newRow("through ./") << "we.vzp"
                                << "./we.vzp"
                                << "--landxml";
    QTest::newRow("through a link") << "we.vzp"
                                    << "link.vzp"
                                    << "--dxf";
    QTest::newRow("a hard link") << "we.vzp"
                                 << "twardy.vzp"
                                 << "--pdf";
    QTest::newRow("LandXML input through a folder step") << "we.xml"
                                                         << "sub/../we.xml"
                                                         << "--landxml";
}

// An output that is the input is refused before anything is read or written.
void BatchModeTest::outputOntoTheInput() {
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(QString, option);
    QTemporaryDir dir;
    const QByteArray design = Read(Path("fabryczny.vzp"));
    test::WriteAll(dir.filePath("we.vzp"), design);
    QVERIFY(QFile::link(dir.filePath("we.vzp"), dir.filePath("link.vzp")));
    QVERIFY(::link(QFile::encodeName(dir.filePath("we.vzp")).constData(),
                   QFile::encodeName(dir.filePath("twardy.vzp")).constData()) == 0);
    QVERIFY(QDir().mkpath(dir.filePath("sub")));
    const Run xml = Start({"--batch", dir.filePath("we.vzp"), "--landxml", dir.filePath("we.xml")});
    QCOMPARE(xml.code, 0);
    const QByteArray before = Read(dir.filePath(input));
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(VZ_APP_EXE, {"--batch", input, option, output});
    QVERIFY(p.waitForFinished(60000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(p.exitCode(), 64);
    QVERIFY2(err.contains("plik wynikowy " + option + " „" + output +
                          "” to plik wejściowy: zapis zniszczyłby dane projektu"),
             qPrintable(err));
    QCOMPARE(Read(dir.filePath(input)), before);
    QCOMPARE(Read(dir.filePath("we.vzp")), design);
}

// "-" is standard output, whose write errors are reported like any file's.
void BatchModeTest::standardOutput() {
    const QString file = Path("tabela_gis.csv");
    QCOMPARE(Start({"--batch", Path("fabryczny.vzp"), "--csv", file, "--dialect", "gis"}).code, 0);
    const Run piped = Start({"--batch", Path("fabryczny.vzp"), "--csv", "-", "--dialect", "gis"});
    QCOMPARE(piped.code, 0);
    QVERIFY2(piped.err.isEmpty(), qPrintable(piped.err));
    QCOMPARE(piped.out.toUtf8(), Read(file));
    const QString vzp = Path("fabryczny.vzp");
    for (const auto& [redirect, reason] :
         {std::pair{QString(" > /dev/full"), QString("brak miejsca na dysku")},
          std::pair{QString(" >&-"), QString("wyjście jest zamknięte")}}) {
        for (const QString& what : {QString("--report"), QString("--csv -")}) {
            const Run r = StartInShell("exec \"$0\" --batch '" + vzp + "' " + what + redirect);
            QCOMPARE(r.code, 4);
            QCOMPARE(r.err, "Vuzazoz: Nie można zapisać na standardowe wyjście: " + reason + ".\n");
        }
    }
}

// A disk that fills up: exit 4 with one message, and every output as it was before.
void BatchModeTest::fullDiskLeavesEveryOutputAsItWas() {
    test::FullDisk disk;
    const QString xml = disk.Path("os.xml"), csv = disk.Path("tabela.csv");
    test::WriteAll(xml, "stara oś");
    test::WriteAll(csv, "stara tabela");
    disk.Fill();
    const Run r = Start({"--batch", Path("fabryczny.vzp"), "--landxml", xml, "--csv", csv});
    QCOMPARE(r.code, 4);
    QVERIFY2(r.err.startsWith("Vuzazoz: Nie można zapisać pliku „") && r.err.count('\n') == 1 &&
                 r.err.contains(disk.Reason()),
             qPrintable(r.err));
    QCOMPARE(Read(xml), QByteArray("stara oś"));
    QCOMPARE(Read(csv), QByteArray("stara tabela"));
    QStringList left = QDir(QFileInfo(xml).path()).entryList(QDir::Files | QDir::Hidden);
    left.removeAll(".wypelnienie");
    left.sort();
    QCOMPARE(left, (QStringList{"os.xml", "tabela.csv"}));
}

// A folder whose name is no UTF-8 (ISO-8859-2 "łódź") holds the input and the outputs.
void BatchModeTest::pathsWhoseBytesAreNoUtf8() {
    const QString script = "d=$(printf '%s/\\263\\363d\\274' '" + dir_.path() +
                           "') && mkdir -p \"$d\" && cp '" + Path("fabryczny.vzp") +
                           "' \"$d/projekt.vzp\" && exec \"$0\" --batch \"$d/projekt.vzp\" --csv "
                           "\"$d/tabela.csv\" --landxml \"$d/os.xml\"";
    const Run r = StartInShell(script);
    QVERIFY2(r.code == 0 && r.err.isEmpty(), qPrintable(r.err));
    const QByteArray folder = QFile::encodeName(dir_.path()) + "/\xb3\xf3\x64\xbc";
    for (const char* name : {"/tabela.csv", "/os.xml"}) {
        struct stat st {};
        QVERIFY2(::stat((folder + name).constData(), &st) == 0 && st.st_size > 1000, name);
    }
    // By its bytes: QTemporaryDir would read the name as text and leave it behind.
    std::filesystem::remove_all(folder.toStdString());
}

QTEST_GUILESS_MAIN(BatchModeTest)
#include "test_batch_mode.moc"
