// Given the desktop program, we should see the title page filled in, reach the
// main menu by its button or its access key, open the evaluations from it, and
// end the program with Exit.

#include "DesktopFixture.h"
#include "qt/QtText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStatusBar>

using namespace tav;
using namespace tav::test;

class DesktopNavigationTest : public QObject {
    Q_OBJECT

private slots:
    void titlePageLeadsToMainMenuAndExitEndsTheProgram();
    void accessKeyPressesTheButton();
    void escapePressesTheCancelButton();
    void stressButtonOpensTheStressForm();
    void printJobIsToldOnTheStatusLine();
    void operationalPrintFormClosesToTheMainMenu();
};

void DesktopNavigationTest::titlePageLeadsToMainMenuAndExitEndsTheProgram()
{
    DesktopFixture desktop;
    desktop.start();
    QPointer<FormWindow> title = desktop.activeWindow("TitlePage");
    QVERIFY(title);
    QCOMPARE(title->windowTitle(), QStringLiteral("Tavolin Title Page"));
    QVERIFY(!(title->windowFlags() & Qt::WindowCloseButtonHint));
    auto* copyright = title->findChild<QLabel*>(QStringLiteral("lblCopyright"));
    QVERIFY(copyright);
    QVERIFY(!desktop.program.tav().CopyrightNotice.empty());
    QCOMPARE(copyright->text(), toQString(desktop.program.tav().CopyrightNotice).trimmed());

    auto* toMenu = title->findChild<QPushButton*>(QStringLiteral("cmdMenu"));
    QVERIFY(toMenu);
    QCOMPARE(toMenu->text(), QStringLiteral("&Main Menu"));
    QTest::mouseClick(toMenu, Qt::LeftButton);

    QPointer<FormWindow> menu = desktop.activeWindow("MainMenu");
    QVERIFY(menu);
    QCOMPARE(menu->windowTitle(), QStringLiteral("TAV  Main Menu"));
    QTRY_VERIFY(!title || !title->isVisible());
    const QList<QPushButton*> buttons = menu->findChildren<QPushButton*>();
    QCOMPARE(buttons.size(), 9);
    QStringList captions;
    for (QPushButton* button : buttons)
        captions << button->text();
    captions.sort();
    QCOMPARE(captions,
        (QStringList {QStringLiteral("&Expanded Evaluation"), QStringLiteral("&History Report"),
            QStringLiteral("&Job Match System"), QStringLiteral("&Operational Evaluation"),
            QStringLiteral("&Primary Evaluation"), QStringLiteral("&Stress Evaluation"),
            QStringLiteral("E&xit"), QStringLiteral("Expor&t History..."),
            QStringLiteral("I&mport Sheets...")}));

    auto* exit = menu->findChild<QPushButton*>(QStringLiteral("Command2"));
    QVERIFY(exit);
    QTest::mouseClick(exit, Qt::LeftButton);
    QVERIFY(desktop.program.ended());
    QVERIFY(desktop.program.openForms().empty());
    QTRY_VERIFY(!menu || !menu->isVisible());
}

void DesktopNavigationTest::accessKeyPressesTheButton()
{
    DesktopFixture desktop;
    desktop.start();
    FormWindow* title = desktop.activeWindow("TitlePage");
    QVERIFY(title);
    QTest::keyClick(title, Qt::Key_M, Qt::AltModifier);
    QTRY_VERIFY(desktop.program.activeForm() && desktop.program.activeForm()->name() == "MainMenu");
}

void DesktopNavigationTest::escapePressesTheCancelButton()
{
    DesktopFixture desktop;
    FormWindow* form = desktop.openResponseForm();
    QVERIFY(form);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(desktop.activeWindow("MainMenu"));
}

// Like its siblings, the stress button opens its form and the menu goes; the
// form's name box, filled by the lookup, is read-only and grey.
void DesktopNavigationTest::stressButtonOpensTheStressForm()
{
    DesktopFixture desktop;
    FormWindow* form = desktop.open({"TitlePage.cmdMenu", "MainMenu.cmdStressEval"}, "StressReport");
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("TAV  Stress Evaluation System"));
    QCOMPARE(desktop.program.findForm("MainMenu"), nullptr);
    auto* name = form->findChild<QLineEdit*>(QStringLiteral("txtName1"));
    QVERIFY(name);
    QVERIFY(name->isReadOnly());
    QCOMPARE(name->palette().color(QPalette::Base), name->palette().color(QPalette::Window));
    auto* identifier = form->findChild<QLineEdit*>(QStringLiteral("txtSSN"));
    QVERIFY(identifier);
    QVERIFY(identifier->palette().color(QPalette::Base) != identifier->palette().color(QPalette::Window));
}

void DesktopNavigationTest::printJobIsToldOnTheStatusLine()
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("a default printer would take the job");
    DesktopFixture desktop;
    FormWindow* form = desktop.openResponseForm();
    QVERIFY(form);
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("cmdPrintResponse")), Qt::LeftButton);
    auto* status = form->findChild<QStatusBar*>();
    QVERIFY(status);
    const QStringList pdfs
        = QDir(desktop.folder() + QStringLiteral("/Reports")).entryList({QStringLiteral("*.pdf")});
    QCOMPARE(pdfs.size(), 1);
    // Named after what it holds, and told by its absolute path.
    QVERIFY2(pdfs.first().startsWith(QStringLiteral("Tavolin-Blank-")), qPrintable(pdfs.first()));
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("Reports/") + pdfs.first());
    QCOMPARE(status->currentMessage(), QStringLiteral("Printed to PDF: ") + path);
    // A button beside the note opens it.
    auto* open = status->findChild<QPushButton*>(QStringLiteral("openPdf"));
    QVERIFY(open && open->isVisible());
    QCOMPARE(open->toolTip(), path);
}

// Given a job evaluation keyed in the window, the print form has a close box
// (the only form with one), and closing the window acts as its Main Menu button.
void DesktopNavigationTest::operationalPrintFormClosesToTheMainMenu()
{
    DesktopFixture desktop;
    FormWindow* form = desktop.open({"TitlePage.cmdMenu", "MainMenu.cmdOperationalEval"}, "OperationalEval");
    QVERIFY(form);
    QVERIFY(!(form->windowFlags() & Qt::WindowCloseButtonHint));
    auto* job = form->findChild<QAbstractButton*>(QStringLiteral("optJob"));
    QVERIFY(job);
    QTest::mouseClick(job, Qt::LeftButton);
    QTRY_COMPARE(desktop.focusedControl(), std::string("txtName1"));
    QTest::keyClicks(nullptr, QStringLiteral("Night shift lead"));
    QTest::mouseClick(form->findChild<QLineEdit*>(QStringLiteral("E1")), Qt::LeftButton);
    QTest::keyClicks(nullptr, QStringLiteral("5555555555"));
    QCOMPARE(desktop.focusedControl(), std::string("cmdPrintReports"));
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("cmdPrintReports")), Qt::LeftButton);

    QPointer<FormWindow> print = desktop.activeWindow("PrintOperational");
    QVERIFY(print);
    QVERIFY(print->windowFlags() & Qt::WindowCloseButtonHint);
    auto* name = print->findChild<QLineEdit*>(QStringLiteral("txtNameFoundRept"));
    QVERIFY(name);
    QCOMPARE(name->text(), QStringLiteral("NIGHT SHIFT LEAD"));
    QVERIFY(QFile::exists(QStringLiteral("Tempfile.dat")));
    print->close();
    QVERIFY(desktop.activeWindow("MainMenu"));
    QVERIFY(!QFile::exists(QStringLiteral("Tempfile.dat")));
    QTRY_VERIFY(!print || !print->isVisible());
}

QTEST_MAIN(DesktopNavigationTest)
#include "DesktopNavigationTest.moc"
