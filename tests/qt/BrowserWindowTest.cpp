// Given the history browser in its window, typing a part of a name should
// list, after the search's pause, only the evaluations that match, and Enter
// in the list should open the standard report's print form for the row. The
// search box works the list too: Enter before the pause searches at once,
// Down picks a row and Enter then opens it.

#include "DesktopFixture.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTableView>

using namespace tav;
using namespace tav::test;

class BrowserWindowTest : public QObject {
    Q_OBJECT

private slots:
    void typingFiltersAndEnterOpensThePrintForm();
};

void BrowserWindowTest::typingFiltersAndEnterOpensThePrintForm()
{
    DesktopFixture desktop;
    QFile history(desktop.folder() + QStringLiteral("/History"));
    QVERIFY(history.open(QIODevice::WriteOnly));
    history.write(
        "\"123456789\",\"C3L2I3P2\",\"C\",3,\"I\",3,4,2,\"03-14-2002\",\"JOHN DOE\",\"CLERK\"\r\n"
        "\"987654321\",\"G1S2E3U4\",\"G\",1,\"U\",4,1,3,\"03-15-2002\",\"MARY SMITH\",\"NURSE\"\r\n");
    history.close();

    FormWindow* form = desktop.open({"TitlePage.cmdMenu", "MainMenu.cmdFindPeople"}, "HistoryBrowser");
    QVERIFY(form);
    auto* search = form->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
    auto* found = form->findChild<QTableView*>(QStringLiteral("tblFound"));
    QVERIFY(search && found);
    QCOMPARE(QApplication::focusWidget(), search);
    QCOMPARE(found->model()->rowCount(), 0);
    QTest::keyClicks(nullptr, QStringLiteral(" "));
    QTRY_COMPARE(found->model()->rowCount(), 2);
    search->clear();

    QTest::keyClicks(nullptr, QStringLiteral("smi"));
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(found->model()->rowCount(), 1);
    QVERIFY(!desktop.activeWindow("PrintBasicReports"));
    QCOMPARE(found->model()->index(0, 1).data().toString(), QStringLiteral("MARY SMITH"));
    QCOMPARE(found->model()->index(0, 3).data().toString(), QStringLiteral("*****4321"));

    QTest::keyClick(search, Qt::Key_Down);
    QCOMPARE(found->currentIndex().row(), 0);
    QCOMPARE(QApplication::focusWidget(), search);
    QTest::keyClick(search, Qt::Key_Return);
    QVERIFY(desktop.activeWindow("PrintBasicReports"));
    QFile working(desktop.folder() + QStringLiteral("/History.tmp"));
    QVERIFY(working.open(QIODevice::ReadOnly));
    QVERIFY(working.readAll().startsWith("\"MARY SMITH\",\"987654321\""));
}

QTEST_MAIN(BrowserWindowTest)
#include "BrowserWindowTest.moc"
