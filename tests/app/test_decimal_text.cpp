// The locale's decimal separator read from QLocale, and the normalisation of typed texts.
#include <QtTest>

#include "app/decimal_text.h"

class DecimalTextTest : public QObject {
    Q_OBJECT
private slots:
    void separatorFromLocale_data();
    void separatorFromLocale();
    void normaliseQString();
    void systemLocaleIsRead();
    void cleanup() { QLocale::setDefault(QLocale::system()); }
};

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
    if (!lcAll.startsWith("pl_PL") && !lcAll.startsWith("C")) QSKIP("run under LC_ALL=pl_PL.* or C.*");
    QLocale::setDefault(QLocale::system());
    QCOMPARE(vz::ReadLocaleDecimalSeparator(), lcAll.startsWith("pl_PL") ? ',' : '.');
}

QTEST_APPLESS_MAIN(DecimalTextTest)
#include "test_decimal_text.moc"
