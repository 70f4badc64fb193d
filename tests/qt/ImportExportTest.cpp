// Given the main menu on the desktop, importing a file of answer sheets should
// go through the file dialog and the progress dialog to a summary, and the
// export should write the chosen history where the save dialog says.

#include "../support/Records.h"
#include "DesktopFixture.h"
#include "qt/FileChooser.h"

#include <QFile>
#include <QProgressDialog>
#include <QTimer>

using namespace tav;
using namespace tav::test;

namespace {

// Builds an answer-sheet CSV with a header of id, name, job and items 1 to 40, then one row per
// person with ids counting up from 100000000. Row 0 has '9' in every answer column and the other
// rows copy the 40-digit answer string, so sheets(40) gives 39 usable rows and 1 bad row.
QByteArray sheets(int rows)
{
    QByteArray csv = "id,name,job";
    for (int item = 1; item <= 40; ++item)
        csv += "," + QByteArray::number(item);
    csv += "\r\n";
    for (int n = 0; n < rows; ++n) {
        csv += QByteArray::number(100000000 + n) + ",Person,Clerk";
        for (char answer : QByteArray("3313252341433224444215115233433122242132"))
            csv += QByteArray(",") + (n == 0 ? '9' : answer);
        csv += "\r\n";
    }
    return csv;
}

// Counts newline characters in the file. It returns -1 when the file cannot be opened, so a
// missing file fails the comparison instead of counting as empty.
int linesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? static_cast<int>(file.readAll().count('\n')) : -1;
}

} // namespace

class ImportExportTest : public QObject {
    Q_OBJECT

private slots:
    void importShowsProgressAndSummary();
    void exportWritesWhereTheDialogSays();
};

void ImportExportTest::importShowsProgressAndSummary()
{
    DesktopFixture desktop;
    FormWindow* menu = desktop.open({"TitlePage.cmdMenu"}, "MainMenu");
    QVERIFY(menu);
    const QString path = desktop.folder() + QStringLiteral("/sheets.csv");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(sheets(40));
    file.close();

    // The progress dialog is seen while the rows are taken.
    bool progressSeen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, menu,
        [&] { progressSeen |= menu->findChild<QProgressDialog*>() != nullptr; });
    watch.start(0);
    // The answer is set before the click, so the file dialog returns this path without waiting for
    // a user.
    FileChooser::setNextAnswer(ChosenFile {QFile::encodeName(path).toStdString(), 0});
    auto* button = menu->findChild<QPushButton*>(QStringLiteral("cmdImportSheets"));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    watch.stop();

    QVERIFY(progressSeen);
    // By the time the click returns, the progress dialog is gone.
    QVERIFY(!menu->findChild<QProgressDialog*>());
    // The folder starts empty, so History holds one line for each of the 39 accepted rows.
    QCOMPARE(linesOf(desktop.folder() + QStringLiteral("/History")), 39);
    QCOMPARE(linesOf(desktop.folder() + QStringLiteral("/sheets.refused.csv")), 2);
    const QStringList shown = OkMessage::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(OkMessage::takeShownTitles(), QStringList {QStringLiteral("Import Answer Sheets")});
    // These counts match the rows built by sheets(40): 39 good rows and the single all-'9' row
    // refused.
    QVERIFY2(shown[0].startsWith(QStringLiteral("39 imported, 0 skipped as already imported, 1 refused.")),
        qPrintable(shown[0]));
}

void ImportExportTest::exportWritesWhereTheDialogSays()
{
    DesktopFixture desktop;
    FormWindow* menu = desktop.open({"TitlePage.cmdMenu"}, "MainMenu");
    QVERIFY(menu);
    QFile history(desktop.folder() + QStringLiteral("/History"));
    QVERIFY(history.open(QIODevice::WriteOnly));
    history.write(QByteArray::fromStdString(Evaluation {}.line()));
    history.close();
    const QString out = desktop.folder() + QStringLiteral("/out.csv");
    // Both answers are queued before the click, so the export's dialogs are answered without a
    // user.
    FileChooser::setNextChoice(0);
    FileChooser::setNextAnswer(ChosenFile {QFile::encodeName(out).toStdString(), 0});
    auto* button = menu->findChild<QPushButton*>(QStringLiteral("cmdExportHistory"));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    // History holds one evaluation, and the exported file is expected to hold 2 lines.
    QCOMPARE(linesOf(out), 2);
    const QStringList shown = OkMessage::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(OkMessage::takeShownTitles(), QStringList {QStringLiteral("Export History")});
    QVERIFY2(
        shown[0].startsWith(QStringLiteral("Exported 1 evaluation from History to ")), qPrintable(shown[0]));
}

QTEST_MAIN(ImportExportTest)
#include "ImportExportTest.moc"
