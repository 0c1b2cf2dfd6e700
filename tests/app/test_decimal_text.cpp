// The locale's decimal separator read from QLocale, the fallback for a separator that is
// neither "," nor ".", and the normalisation of typed texts.
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <clocale>
#include <cstring>
#include <memory>

#include "app/decimal_text.h"
#include "geometry/numtext.h"
#include "window_fixture.h"

class DecimalTextTest : public QObject {
    Q_OBJECT
  private slots:
    void separatorFromLocale_data();
    void separatorFromLocale();
    void normaliseQString();
    void systemLocaleIsRead();
    void twoByteSeparatorFallsBackToPoint();
    void cleanup();

  private:
    QTemporaryDir locales_;
};

void DecimalTextTest::cleanup() {
    QLocale::setDefault(QLocale::system());
    qunsetenv("LOCPATH");
    std::setlocale(LC_ALL, "");
}

void DecimalTextTest::separatorFromLocale_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<char>("sep");
    QTest::newRow("Polish") << QLocale(QLocale::Polish, QLocale::Poland) << ',';
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << ',';
    QTest::newRow("C") << QLocale::c() << '.';
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << '.';
    // Arabic digits use a separator that is neither: we fall back to the point.
    QTest::newRow("Arabic") << QLocale(QLocale::Arabic, QLocale::Egypt) << '.';
}

void DecimalTextTest::separatorFromLocale() {
    QFETCH(QLocale, locale);
    QFETCH(char, sep);
    QLocale::setDefault(locale);
    QCOMPARE(vz::ReadLocaleDecimalSeparator(), sep);
}

void DecimalTextTest::normaliseQString() {
    QCOMPARE(vz::NormaliseSeparators(QStringLiteral("-265.32"), ','), QStringLiteral("-265,32"));
    QCOMPARE(vz::NormaliseSeparators(QStringLiteral("1,5.0"), '.'), QStringLiteral("1.5.0"));
    QCOMPARE(vz::NormaliseSeparators(QStringLiteral("żółw 2,5"), '.'), QStringLiteral("żółw 2.5"));
}

void DecimalTextTest::systemLocaleIsRead() {
    // The suite runs under a comma locale and under a point locale.
    const QByteArray lcAll = qgetenv("LC_ALL");
    if (!lcAll.startsWith("pl_PL") && !lcAll.startsWith("C"))
        QSKIP("run under LC_ALL=pl_PL.* or C.*");
    QLocale::setDefault(QLocale::system());
    QCOMPARE(vz::ReadLocaleDecimalSeparator(), lcAll.startsWith("pl_PL") ? ',' : '.');
}

void DecimalTextTest::twoByteSeparatorFallsBackToPoint() {
    // A real ps_AF.UTF-8 of the C library (its separator "٫" is two bytes), generated into a
    // private folder, and the same locale as Qt's default.
    QProcess localedef;
    localedef.start(QStringLiteral("localedef"),
                    {"-i", "ps_AF", "-f", "UTF-8", locales_.filePath("ps_AF.UTF-8")});
    if (!localedef.waitForFinished(120000) || localedef.exitCode() != 0) {
        QSKIP("localedef cannot generate ps_AF.UTF-8 here");
    }
    qputenv("LOCPATH", QFile::encodeName(locales_.path()));
    QVERIFY(std::setlocale(LC_ALL, "ps_AF.UTF-8"));
    QVERIFY(std::strlen(std::localeconv()->decimal_point) > 1);
    QLocale::setDefault(QLocale(QLocale::Pashto, QLocale::Afghanistan));
    QVERIFY(QLocale().decimalPoint() != QStringLiteral(".") &&
            QLocale().decimalPoint() != QStringLiteral(","));

    auto w = std::make_unique<vz::TWspPlan>(nullptr, QStringLiteral(VZ_FONT_FILE));
    w->SetErrorSink([](const QString& m) { QFAIL(qPrintable(m)); });
    QCOMPARE(w->State().sep, '.');
    // The status bar and the picked coordinates carry the point and nothing else.
    w->rysMouseMove(390, 454);
    QStringList status;
    for (QLabel* l : w->Form().StatusBar1->findChildren<QLabel*>())
        status << l->text();
    QVERIFY2(status.contains(QStringLiteral("Y=-0.25 X=0.00")), qPrintable(status.join(" | ")));
    w->Form().WlaczKlikanie->click();
    w->Form().PunktW->setChecked(true);
    w->rysMouseDown(Qt::LeftButton, 400, 300);
    QCOMPARE(w->Cell(2, 2), QStringLiteral("4.75"));
    QCOMPARE(w->Cell(1, 2), QStringLiteral("77.00"));
    // The design is drawn from the picked point, not left blank.
    QVERIFY(w->State().geometryValid);
    QCOMPARE(w->Adopted().design.vertex.u, 4.75);
    QCOMPARE(w->Adopted().design.vertex.v, 77.0);
    QCOMPARE(vz::FormatFixed(1234.5L, 2, 10, w->State().sep), std::string("1234.50"));
}

QTEST_MAIN(DecimalTextTest)
#include "test_decimal_text.moc"
