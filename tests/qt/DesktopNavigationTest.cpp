// Given the desktop program, we should see the title page filled in, reach the
// main menu by its button or its access key, open the evaluations from it, and
// end the program with Exit.

#include "DesktopFixture.h"
#include "app/ScreenPrintBasic.h"
#include "qt/OkMessage.h"
#include "qt/QtText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSet>
#include <QStatusBar>
#include <QTemporaryDir>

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
    void tabReachesEveryButton_data();
    void tabReachesEveryButton();
};

void DesktopNavigationTest::titlePageLeadsToMainMenuAndExitEndsTheProgram()
{
    DesktopFixture desktop;
    desktop.start();
    QPointer<FormWindow> title = desktop.activeWindow("TitlePage");
    QVERIFY(title);
    QCOMPARE(title->windowTitle(), QStringLiteral("Tavolin Title Page"));
    for (Qt::WindowType button : {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
             Qt::WindowMaximizeButtonHint, Qt::WindowSystemMenuHint})
        QVERIFY(!(title->windowFlags() & button));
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
    // The count of answers received shows only once there are some.
    QList<QPushButton*> buttons = menu->findChildren<QPushButton*>();
    buttons.removeIf([&](QPushButton* button) { return !button->isVisibleTo(menu); });
    QCOMPARE(buttons.size(), 10);
    QStringList captions;
    for (QPushButton* button : buttons)
        captions << button->text();
    captions.sort();
    QCOMPARE(captions,
        (QStringList {QStringLiteral("&Expanded Evaluation"), QStringLiteral("&Find People..."),
            QStringLiteral("&History Report"), QStringLiteral("&Job Match System"),
            QStringLiteral("&Operational Evaluation"), QStringLiteral("&Primary Evaluation"),
            QStringLiteral("&Stress Evaluation"), QStringLiteral("E&xit"),
            QStringLiteral("Expor&t History..."), QStringLiteral("I&mport Sheets...")}));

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
    auto* note = form->findChild<QLabel*>(QStringLiteral("statusNote"));
    QVERIFY(note);
    const QStringList pdfs
        = QDir(desktop.folder() + QStringLiteral("/Reports")).entryList({QStringLiteral("*.pdf")});
    QCOMPARE(pdfs.size(), 1);
    // Named after what it holds, and told by its absolute path.
    QVERIFY2(pdfs.first().startsWith(QStringLiteral("Tavolin-Blank-")), qPrintable(pdfs.first()));
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("Reports/") + pdfs.first());
    QCOMPARE(note->toolTip(), QStringLiteral("Printed to PDF: ") + path);
    // A button beside the note opens it; where no program opens a PDF, it
    // says so and where the file is.
    auto* open = form->findChild<QPushButton*>(QStringLiteral("openPdf"));
    QVERIFY(open && open->isVisible());
    QCOMPARE(open->toolTip(), path);
    QTemporaryDir noPrograms;
    const QByteArray searchPath = qgetenv("PATH");
    qputenv("PATH", noPrograms.path().toLocal8Bit());
    OkMessage::takeShown();
    QTest::mouseClick(open, Qt::LeftButton);
    qputenv("PATH", searchPath);
    QCOMPARE(OkMessage::takeShown(),
        QStringList {QStringLiteral("No program on this computer opens this file. It is at:\n") + path});

    // A long note loses its middle, never its end.
    const QString deep = QStringLiteral("Printed to PDF: /") + QStringLiteral("folder/").repeated(40)
        + QStringLiteral("Tavolin-Job.pdf");
    form->showStatus(deep);
    QCOMPARE(note->toolTip(), deep);
    QVERIFY2(note->text().contains(QChar(0x2026)), qPrintable(note->text()));
    QVERIFY(note->text().startsWith(QStringLiteral("Printed to PDF: /folder/")));
    QVERIFY(note->text().endsWith(QStringLiteral("Tavolin-Job.pdf")));

    // A report to the screen is the last job now: no PDF is offered.
    form->offerPdf(path);
    desktop.ui.handle(desktop.program,
        [&desktop] { desktop.program.showOver<ScreenPrintBasic>(desktop.program.activeForm()); });
    QCOMPARE(note->text(), QStringLiteral("Shown on the screen"));
    QVERIFY(!open->isVisible());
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
    QVERIFY(!(print->windowFlags() & Qt::WindowMinimizeButtonHint));
    auto* name = print->findChild<QLineEdit*>(QStringLiteral("txtNameFoundRept"));
    QVERIFY(name);
    QCOMPARE(name->text(), QStringLiteral("NIGHT SHIFT LEAD"));
    QVERIFY(QFile::exists(QStringLiteral("Tempfile.dat")));
    print->close();
    QVERIFY(desktop.activeWindow("MainMenu"));
    QVERIFY(!QFile::exists(QStringLiteral("Tempfile.dat")));
    QTRY_VERIFY(!print || !print->isVisible());
}

void DesktopNavigationTest::tabReachesEveryButton_data()
{
    QTest::addColumn<QString>("menuButton");
    QTest::addColumn<QString>("formName");
    QTest::newRow("primary") << QStringLiteral("cmdPrimaryEval") << QStringLiteral("EMSResponse");
    QTest::newRow("expanded") << QStringLiteral("cmdExpandedEval") << QStringLiteral("ExpandedEval");
    QTest::newRow("job") << QStringLiteral("cmdJobEval") << QStringLiteral("JobMatch");
    QTest::newRow("stress") << QStringLiteral("cmdStressEval") << QStringLiteral("StressReport");
    QTest::newRow("operational") << QStringLiteral("cmdOperationalEval") << QStringLiteral("OperationalEval");
}

// Given a response form with its identifier keyed, Tab should take the focus
// to each of its buttons (the blank questionnaire's too) in turn.
void DesktopNavigationTest::tabReachesEveryButton()
{
    QFETCH(QString, menuButton);
    QFETCH(QString, formName);
    DesktopFixture desktop;
    const std::string menuReference = "MainMenu." + menuButton.toStdString();
    FormWindow* form
        = desktop.open({"TitlePage.cmdMenu", menuReference.c_str()}, formName.toLatin1().constData());
    QVERIFY(form);
    QStringList buttons;
    for (QPushButton* button : form->findChildren<QPushButton*>())
        if (button->isVisible() && button->isEnabled())
            buttons << button->objectName();
    QVERIFY(!buttons.isEmpty());
    // The identifier (or job title) first: the form keeps the focus in an empty one.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("123456789"));
    QSet<QString> reached;
    for (int step = 0; step < 200 && QApplication::activeWindow() == form; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QWidget* focused = QApplication::focusWidget())
            reached.insert(focused->objectName());
    }
    for (const QString& button : buttons)
        QVERIFY2(reached.contains(button), qPrintable(button));
}

QTEST_MAIN(DesktopNavigationTest)
#include "DesktopNavigationTest.moc"
