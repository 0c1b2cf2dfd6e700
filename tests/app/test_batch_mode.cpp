// The batch mode run as a program with no display at all: exit codes, outputs, messages.
#include <QtTest>

#include "design/computed_design.h"
#include "design/factory_design.h"
#include "document/design_file.h"
#include "render/recording_canvas.h"
#include "render/report.h"

using namespace vz;

namespace {

struct Run {
    int code = -1;
    QString out;
    QString err;
};

// The program started with neither a display nor a platform named.
Run Start(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    p.setProcessEnvironment(env);
    p.start(VZ_APP_EXE, args);
    Run r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) return r;
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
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
    void landXmlInputGivesTheSameTable();
    void planAsDxfAndPdfAtScale();
    void reportIsThePlans_data();
    void reportIsThePlans();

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
    // Punkt 1 6 000 km away: too long for a table every 5 m.
    DesignInputs far = FactoryDesignInputs('.');
    far.point1 = {ReadNumberInput("-6000000", '.'), ReadNumberInput("-3400000", '.')};
    QCOMPARE(SaveDesignFile(Path("daleko.vzp"), far), QString());
    QFile text(Path("tekst.xml"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("X;Y\n1;2\n");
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
        << "250, 500, 1000, 2000";
    QTest::newRow("scale without a PDF")
        << QStringList{"--batch", vzp, "--scale", "500"} << 64 << "wymagają --pdf";
    QTest::newRow("paper unknown")
        << QStringList{"--batch", vzp, "--pdf", Path("a.pdf"), "--paper", "A5"} << 64
        << "A4 albo A3";
    // The factory plan is 340 m north to south: on A3 at 1:1000 the plan area holds 253 m.
    QTest::newRow("plan larger than the sheet, nothing written")
        << QStringList{"--batch",        vzp,       "--dxf", Path("duzy.dxf"), "--pdf",
                       Path("duzy.pdf"), "--scale", "500",   "--paper",        "A3"}
        << 3 << "w skali 1:500; mieści się w skali 1:2000 (--scale 2000)";
    QTest::newRow("step not offered")
        << QStringList{"--batch", vzp, "--csv", Path("a.csv"), "--step", "7"} << 64 << "5, 10";
    QTest::newRow("step without a table")
        << QStringList{"--batch", vzp, "--step", "20"} << 64 << "wymagają --csv";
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
    QTest::newRow("table too long, nothing written")
        << QStringList{"--batch", Path("daleko.vzp"), "--landxml", Path("daleko.xml"),
                       "--csv",   Path("daleko.csv"), "--step",    "5"}
        << 3 << "za długa";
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
        if (args[i] == "--landxml" || args[i] == "--ifc" || args[i] == "--csv" ||
            args[i] == "--dxf" || args[i] == "--pdf")
            QVERIFY(!QFile::exists(args[i + 1]));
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

void BatchModeTest::landXmlInputGivesTheSameTable() {
    const QString xml = Path("wejscie.xml");
    QCOMPARE(
        Start({"--batch", Path("fabryczny.vzp"), "--landxml", xml, "--csv", Path("z_projektu.csv")})
            .code,
        0);
    const Run r = Start({"--batch", xml, "--csv", Path("z_landxml.csv"), "--report"});
    QCOMPARE(r.code, 0);
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    QVERIFY(r.out.contains("KLOTOIDA 1"));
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

QTEST_GUILESS_MAIN(BatchModeTest)
#include "test_batch_mode.moc"
