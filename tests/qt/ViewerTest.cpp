// Given a screen report, we should see the viewer over its owner with the
// report's lines, and a key or a click in the text close it again.

#include "DesktopFixture.h"
#include "app/ScreenPrintBasic.h"

#include <QFile>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QPointer>

using namespace tav;
using namespace tav::test;

class ViewerTest : public QObject {
    Q_OBJECT

private slots:
    void showsReportAndClosesOnInput_data();
    void showsReportAndClosesOnInput();
};

void ViewerTest::showsReportAndClosesOnInput_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("cursor key") << true;
    QTest::newRow("mouse click") << false;
}

void ViewerTest::showsReportAndClosesOnInput()
{
    QFETCH(bool, byKey);
    DesktopFixture desktop;
    desktop.start();
    QPointer<FormWindow> owner = desktop.activeWindow("TitlePage");
    QVERIFY(owner);
    QFile report(QStringLiteral("REPORT"));
    QVERIFY(report.open(QIODevice::WriteOnly));
    report.write("    first line\r\n  \xe9t\xe9\r\n");
    report.close();

    desktop.ui.handle(desktop.program,
        [&desktop] { desktop.program.showOver<ScreenPrintBasic>(desktop.program.activeForm()); });
    QPointer<FormWindow> viewer = desktop.activeWindow("ScreenPrintBasic");
    QVERIFY(viewer);
    QCOMPARE(viewer->windowTitle(), QStringLiteral("TAV  Screen Report"));
    QCOMPARE(viewer->parentWidget(), owner.data());
    QVERIFY(owner->isVisible());
    auto* text = viewer->findChild<QPlainTextEdit*>(QStringLiteral("txtPrScr"));
    QVERIFY(text);
    QCOMPARE(text->toPlainText(), QString::fromUtf8("    first line\n  \u00e9t\u00e9\n"));
    QVERIFY(text->isReadOnly());
    QVERIFY(QFontInfo(text->font()).fixedPitch());
    QVERIFY(!QFile::exists(QStringLiteral("REPORT")));

    if (byKey)
        QTest::keyClick(text, Qt::Key_Down);
    else
        QTest::mouseClick(text->viewport(), Qt::LeftButton);
    QVERIFY(!desktop.program.findForm("ScreenPrintBasic"));
    QCOMPARE(desktop.program.activeForm()->name(), std::string("TitlePage"));
    QTRY_VERIFY(!viewer || !viewer->isVisible());
    QVERIFY(owner->isVisible());
}

QTEST_MAIN(ViewerTest)
#include "ViewerTest.moc"
