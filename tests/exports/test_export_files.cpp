// Export files of a design: contents of both exports, refusals, names and safe writes.
#include <QtTest>

#include "design/computed_design.h"
#include "design/factory_design.h"
#include "exports/export_files.h"

using namespace vz;

class ExportFilesTest : public QObject {
    Q_OBJECT
  private slots:
    void contents();
    void invalidDesignIsRefused();
    void names_data();
    void names();
};

void ExportFilesTest::contents() {
    // Unset so the epoch second passed to the export decides the date attribute; the IFC test
    // shows that SOURCE_DATE_EPOCH, when set, overrides the passed time.
    qunsetenv("SOURCE_DATE_EPOCH");
    DesignInputs in = FactoryDesignInputs(',');
    in.a1 = ReadNumberInput("150", ','); // the criteria hold it at 100,91
    const ExportBytes xml = LandXmlExportBytes(ComputeDesign(in), "Droga <7>", 1700000000);
    QVERIFY(xml.error.isEmpty());
    // The design name is XML-escaped inside the attribute.
    QVERIFY(xml.bytes.contains("name=\"Droga &lt;7&gt;\""));
    QVERIFY(xml.bytes.contains("date=\"2023-11-14\""));
    QVERIFY(xml.bytes.contains("constant=\"100.907"));
    const ExportBytes csv = SettingOutExportBytes(ComputeDesign(in), 50, CsvDialect::Polish);
    QVERIFY(csv.error.isEmpty());
    // The Polish dialect begins with a UTF-8 byte order mark and separates fields with ';'.
    QVERIFY(csv.bytes.startsWith("\xEF\xBB\xBFNr;"));
    // With an interval of 50 m, station 0+050,00 is listed with a comma decimal and 0+040,00 is
    // not.
    QVERIFY(csv.bytes.contains(";0+050,00;"));
    QVERIFY(!csv.bytes.contains(";0+040,00;"));
    // The same design with an interval of 30 m in the GIS dialect yields an error instead of
    // bytes.
    QVERIFY(!SettingOutExportBytes(ComputeDesign(in), 30, CsvDialect::Gis).error.isEmpty());
}

void ExportFilesTest::invalidDesignIsRefused() {
    DesignInputs in = FactoryDesignInputs('.');
    in.radius = ReadNumberInput("abc", '.');
    const ExportBytes xml = LandXmlExportBytes(ComputeDesign(in), "a", 0);
    const ExportBytes csv = SettingOutExportBytes(ComputeDesign(in), 20, CsvDialect::Gis);
    QVERIFY(xml.bytes.isEmpty() && csv.bytes.isEmpty());
    // Both exports refuse an unparsable radius with one and the same message.
    QVERIFY(xml.error.contains("niepoprawny") && csv.error == xml.error);
    // Punkt 1 6 000 km away (a table every 5 m would hold more than a million points): an axis
    // of 1000 km or more is no design, refused like any invalid one.
    DesignInputs far = FactoryDesignInputs('.');
    // Only Punkt 1 is moved; the axis from it to the vertex becomes thousands of kilometres long.
    far.point1 = {ReadNumberInput("-6000000", '.'), ReadNumberInput("-3400000", '.')};
    const ExportBytes huge = SettingOutExportBytes(ComputeDesign(far), 5, CsvDialect::Gis);
    QVERIFY2(huge.bytes.isEmpty() && huge.error == xml.error, qPrintable(huge.error));
    QCOMPARE(LandXmlExportBytes(ComputeDesign(far), "a", 0).error, xml.error);
}

void ExportFilesTest::names_data() {
    QTest::addColumn<QString>("design");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("suggested");
    QTest::addColumn<QString>("written");
    // A new design with no file gets the default name; a path with no suffix gains ".xml".
    QTest::newRow("new design") << ""
                                << "/d/os"
                                << "projekt.xml"
                                << "/d/os.xml";
    // The suffix is matched without regard to case, so "/d/os.XML" is kept as it is.
    QTest::newRow("design file") << "/p/Droga 7.vzp"
                                 << "/d/os.XML"
                                 << "Droga 7.xml"
                                 << "/d/os.XML";
    // Only the design file's last suffix is swapped ("łuk.v1.vzp" gives "łuk.v1.xml"), while a
    // path with another suffix keeps it and gains ".xml" after it.
    QTest::newRow("other suffix") << "łuk.v1.vzp"
                                  << "/d/os.csv"
                                  << "łuk.v1.xml"
                                  << "/d/os.csv.xml";
}

void ExportFilesTest::names() {
    QFETCH(QString, design);
    QFETCH(QString, path);
    QFETCH(QString, suggested);
    QFETCH(QString, written);
    QCOMPARE(SuggestedExportName(design, "xml"), suggested);
    QCOMPARE(WithSuffix(path, "xml"), written);
}

QTEST_GUILESS_MAIN(ExportFilesTest)
#include "test_export_files.moc"
