// Given a screen report, we should see the viewer over its owner with the
// report's lines in a large window the user can resize, scroll it with the
// wheel, and a key or a click in the text close it again.

#include "DesktopFixture.h"
#include "app/ScreenPrintBasic.h"
#include "qt/ReportView.h"

#include <QFile>
#include <QFontInfo>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

using namespace tav;
using namespace tav::test;

// Each private slot is a QTest case and builds its own DesktopFixture, so no windows, forms or
// REPORT file carry over from one slot to the next.
class ViewerTest : public QObject {
    Q_OBJECT

private slots:
    void showsReportAndClosesOnInput_data();
    void showsReportAndClosesOnInput();
    void opensLargeReportLargeAndScrolls();

private:
    // Shows the viewer over the title page; its window, or null.
    static FormWindow* showViewer(DesktopFixture& desktop);
};

// Runs showOver inside desktop.ui.handle, then looks up the window named ScreenPrintBasic; null
// means the viewer did not come up, and each caller checks for it.
FormWindow* ViewerTest::showViewer(DesktopFixture& desktop)
{
    desktop.ui.handle(desktop.program,
        [&desktop] { desktop.program.showOver<ScreenPrintBasic>(desktop.program.activeForm()); });
    return desktop.activeWindow("ScreenPrintBasic");
}

// QTest runs showsReportAndClosesOnInput once per row added here, so closing is checked both by
// key and by click.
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
    // QPointer turns null if the window is deleted, so the checks after closing never touch a
    // dangling pointer.
    QPointer<FormWindow> owner = desktop.activeWindow("TitlePage");
    QVERIFY(owner);
    QFile report(QStringLiteral("REPORT"));
    QVERIFY(report.open(QIODevice::WriteOnly));
    // CRLF line ends plus two single 0xE9 bytes: the comparisons below expect two lines with the
    // CRLF stripped and each 0xE9 shown as U+00E9.
    report.write("    first line\r\n  \xe9t\xe9\r\n");
    report.close();

    QPointer<FormWindow> viewer = showViewer(desktop);
    QVERIFY(viewer);
    QCOMPARE(viewer->windowTitle(), QStringLiteral("TAV  Screen Report"));
    QCOMPARE(viewer->parentWidget(), owner.data());
    QVERIFY(owner->isVisible());
    auto* text = viewer->findChild<ReportView*>(QStringLiteral("txtPrScr"));
    QVERIFY(text);
    QCOMPARE(text->lineCount(), std::size_t {2});
    QCOMPARE(text->shownLine(0), QStringLiteral("    first line"));
    QCOMPARE(text->shownLine(1), QString::fromUtf8("  \u00e9t\u00e9"));
    QVERIFY(QFontInfo(text->font()).fixedPitch());
    // The viewer removes REPORT once it has read it, so a later viewer cannot show a stale report.
    QVERIFY(!QFile::exists(QStringLiteral("REPORT")));

    if (byKey)
        QTest::keyClick(text, Qt::Key_Down);
    else
        QTest::mouseClick(text->viewport(), Qt::LeftButton);
    // The form is gone from the program at once, but its window may hide or be deleted later,
    // hence the polling QTRY_VERIFY that accepts either.
    QVERIFY(!desktop.program.findForm("ScreenPrintBasic"));
    QCOMPARE(desktop.program.activeForm()->name(), std::string("TitlePage"));
    QTRY_VERIFY(!viewer || !viewer->isVisible());
    QVERIFY(owner->isVisible());
}

void ViewerTest::opensLargeReportLargeAndScrolls()
{
    // A report of 200,000 numbered lines, the way the history listing writes them.
    constexpr int Lines = 200000;
    DesktopFixture desktop;
    desktop.start();
    QVERIFY(desktop.activeWindow("TitlePage"));
    {
        // The braces close the QFile, flushing its data before the viewer opens the file.
        QFile report(QStringLiteral("REPORT"));
        QVERIFY(report.open(QIODevice::WriteOnly));
        QByteArray all;
        for (int i = 0; i < Lines; ++i)
            all += "    line " + QByteArray::number(i) + QByteArray(i % 50, '-') + "\r\n";
        report.write(all);
    }

    QPointer<FormWindow> viewer = showViewer(desktop);
    QVERIFY(viewer);
    auto* text = viewer->findChild<ReportView*>(QStringLiteral("txtPrScr"));
    QVERIFY(text);
    QCOMPARE(text->lineCount(), std::size_t {Lines});
    QVERIFY(!QFile::exists(QStringLiteral("REPORT")));

    // Large at first, resizable and maximisable.
    const QRect screen = viewer->screen()->availableGeometry();
    QVERIFY(viewer->height() >= screen.height() * 3 / 4);
    QVERIFY(
        text->viewport()->width() >= text->fontMetrics().horizontalAdvance(QString(80, QLatin1Char('0'))));
    QVERIFY(viewer->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(viewer->minimumSize() != viewer->maximumSize());
    const int linesBefore = text->linesInSight();
    // Halving the height must show fewer lines; QTRY waits for the resize to reach the view.
    viewer->resize(viewer->width() + 100, viewer->height() / 2);
    QTRY_VERIFY(text->linesInSight() < linesBefore);

    // The scroll bar reaches the middle line, and the wheel scrolls on.
    text->verticalScrollBar()->setValue(Lines / 2);
    QCOMPARE(text->firstShownLine(), std::size_t {Lines / 2});
    QCOMPARE(text->shownLine(Lines / 2), QStringLiteral("    line 100000"));
    QCOMPARE(text->shownLine(Lines / 2 + 7), QStringLiteral("    line 100007-------"));
    const QPoint inside = text->viewport()->rect().center();
    // An angle delta of -120 is one wheel notch towards the end of the text.
    QWheelEvent wheel(inside, text->viewport()->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(text->viewport(), &wheel);
    QVERIFY(text->firstShownLine() > std::size_t {Lines / 2});
    // Scrolling keeps the viewer open, unlike the key or click in the other slot.
    QVERIFY(desktop.program.findForm("ScreenPrintBasic"));
}

QTEST_MAIN(ViewerTest)
#include "ViewerTest.moc"
