// Given the fonts the program names, we should find them or a free monospace
// stand-in, and print with a fixed-pitch face either way.

#include "qt/ReportFonts.h"
#include "qt/QtUi.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

using namespace tav;

class ReportFontsTest : public QObject {
    Q_OBJECT

private slots:
    void fontAvailable_data();
    void fontAvailable();
};

void ReportFontsTest::fontAvailable_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("available");
    const bool standIn = QFontDatabase::hasFamily(QStringLiteral("Liberation Mono"))
        || QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans Mono"));
    QTest::newRow("report font") << QStringLiteral("Andale Mono") << standIn;
    QTest::newRow("viewer font") << QStringLiteral("Courier New") << standIn;
    QTest::newRow("unknown family") << QStringLiteral("Tavolin No Such Face") << false;
}

void ReportFontsTest::fontAvailable()
{
    QFETCH(QString, family);
    QFETCH(bool, available);
    QtUi ui;
    QCOMPARE(ui.fontAvailable(family.toStdString()), available);
    if (available)
        QVERIFY(QFontInfo(fixedPitchFont(family, 10)).fixedPitch());
}

QTEST_MAIN(ReportFontsTest)
#include "ReportFontsTest.moc"
