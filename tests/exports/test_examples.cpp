// The examples a newcomer opens first: each file is what the suite's own generators write (a
// design file saved by the program, a LandXML file of another program written by hand per
// direction convention), and each opens or imports as it says.
#include <QtTest>

#include "design/computed_design.h"
#include "design/design.h"
#include "design/factory_design.h"
#include "document/design_file.h"
#include "exports/landxml_import.h"
#include "tests/support/foreign_landxml.h"
#include "tests/support/route_designs.h"
#include "tests/support/route_inputs.h"

using namespace vz;

namespace {

// VZ_TEST_SOURCE_DIR is a string literal joined to the suffix at compile time, so the examples are
// read from and written to the source tree, two directories above this test's sources, not the
// build tree.
const QString kExamples = VZ_TEST_SOURCE_DIR "/../../examples/";

// The factory curve moved to national-grid coordinates: X + 5 800 000, Y + 6 500 000.
DesignInputs NationalGrid() {
    // Each of the three survey points is retyped from its parsed value plus the offset, so the
    // factory inputs must parse; an empty value would be dereferenced here.
    DesignInputs in = FactoryDesignInputs('.');
    for (SurveyPointInput* p : {&in.point1, &in.vertex, &in.point2}) {
        p->x = test::Typed(*p->x.value + 5800000, '.');
        p->y = test::Typed(*p->y.value + 6500000, '.');
    }
    return in;
}

DesignInputs Route() {
    // The route is assembled from legs by the route helpers and then typed back into design inputs
    // with '.' as the decimal separator, so it is saved like any design the user types.
    const RouteInput route = test::RouteThrough(
        test::Legs({-300, -200}, 0.9, {500, 600, 550, 450}, {-0.6, 0.7, -0.5}), 300, 150, 150);
    return test::RouteInputs(route, '.', "1+250");
}

// SaveDesignFile returns an error text, empty on success; any error yields empty bytes, which
// examples() rejects before touching the example file. The temporary directory and its file are
// removed when this returns, after the bytes are read.
QByteArray Saved(const DesignInputs& in) {
    QTemporaryDir dir;
    const QString path = dir.filePath("x.vzp");
    if (!SaveDesignFile(path, in).isEmpty()) return {};
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Both conventions describe the same national-grid axis. Data functions cannot use QVERIFY, so a
// missing axis aborts the whole run with qFatal.
QByteArray Foreign(bool clockwise) {
    const DesignInputs in = NationalGrid();
    const auto axis = ExactAxisOf(in, ComputeAxis(in, false));
    if (!axis) qFatal("no axis");
    return clockwise ? test::Foreign(axis->Elements(), "grads", 0, {true, 3})
                     : test::Foreign(axis->Elements(), "radians", 0, {false, 3});
}

} // namespace

class ExamplesTest : public QObject {
    Q_OBJECT
  private slots:
    void examples_data();
    void examples();
};

void ExamplesTest::examples_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reads"); // a design file: ""; LandXML: its convention's words
    // A design file row carries an empty reads column, which selects the open-and-compute branch
    // in examples().
    QTest::newRow("factory") << "fabryczny.vzp" << Saved(FactoryDesignInputs('.')) << "";
    QTest::newRow("national grid") << "uklad_krajowy.vzp" << Saved(NationalGrid()) << "";
    QTest::newRow("route") << "trasa.vzp" << Saved(Route()) << "";
    QTest::newRow("LandXML, counter-clockwise")
        << "luk_kierunki_przeciwnie.xml" << Foreign(false)
        << "od północy przeciwnie do ruchu wskazówek zegara";
    QTest::newRow("LandXML, clockwise azimuths")
        << "luk_azymuty_zgodnie.xml" << Foreign(true)
        << "azymuty od północy zgodnie z ruchem wskazówek zegara";
}

// VZ_WRITE_EXAMPLES=1 writes the examples anew.
void ExamplesTest::examples() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reads);
    // Empty bytes mean a generator above failed; without this check an empty example file could be
    // written and then match.
    QVERIFY(!bytes.isEmpty());
    QFile file(kExamples + name);
    // With the variable set, the committed example is overwritten first, so the byte comparison
    // below then passes by construction while the open or import checks still run.
    if (qgetenv("VZ_WRITE_EXAMPLES") == "1") {
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
    }
    // Otherwise the committed example must equal today's generator output byte for byte: any
    // change to the save or LandXML writers fails here until the examples are rewritten.
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    QCOMPARE(file.readAll(), bytes);
    if (reads.isEmpty()) {
        // The file was saved from inputs typed with '.', yet it is opened with ',' as the decimal
        // separator; it must still open and compute.
        const DesignFileResult opened = OpenDesignFile(file.fileName(), ',');
        QVERIFY2(opened.inputs, qPrintable(opened.error));
        QVERIFY(ComputeDesign(*opened.inputs).Computed());
    } else {
        // The single-curve import starts from the factory inputs and must accept the file; its
        // error text is shown on failure.
        const LandXmlDesign d = ImportSingleCurve(bytes, FactoryDesignInputs(','), ',');
        QVERIFY2(d.inputs, qPrintable(d.error));
        const LandXmlImportResult r = ImportLandXml(bytes, ',');
        // value(0) gives an empty string when the summary is empty, so a missing summary fails the
        // contains check instead of crashing.
        QVERIFY(r.warnings.isEmpty() && r.summary.value(0).contains(reads));
    }
}

QTEST_GUILESS_MAIN(ExamplesTest)
#include "test_examples.moc"
