// Given the expanded response form in its window, opened from the main menu, we
// should see the name box and the rating scale in bold, and the ninth
// character of a known identifier fill the name and move the focus to item 1;
// an unknown one brings up a notice whose text is wrapped within the form.

#include "../support/Records.h"
#include "DesktopFixture.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

using namespace tav;
using namespace tav::test;

class ExpandedWindowTest : public QObject {
    Q_OBJECT

private slots:
    void knownIdentifierFillsTheBoldName();
    void unknownIdentifierShowsAWrappedNotice();
};

void ExpandedWindowTest::knownIdentifierFillsTheBoldName()
{
    DesktopFixture desktop;
    QFile history(desktop.folder() + QStringLiteral("/History"));
    QVERIFY(history.open(QIODevice::WriteOnly));
    history.write(QByteArray::fromStdString(Evaluation {.date = "03-14-2002"}.line()));
    history.close();

    FormWindow* form = desktop.open({"TitlePage.cmdMenu", "MainMenu.cmdExpandedEval"}, "ExpandedEval");
    QVERIFY(form);
    auto* name = form->findChild<QLineEdit*>(QStringLiteral("txtName1"));
    auto* id = form->findChild<QLineEdit*>(QStringLiteral("txtSSN"));
    QVERIFY(name && id);
    QVERIFY(name->isReadOnly());
    QVERIFY(name->font().bold());
    QVERIFY(!id->font().bold());
    auto* scale = form->findChild<QLabel*>(QStringLiteral("lblInstruction3"));
    auto* instruction = form->findChild<QLabel*>(QStringLiteral("lblInstruction1"));
    QVERIFY(scale && instruction);
    QVERIFY(scale->font().bold());
    QVERIFY(!instruction->font().bold());

    QCOMPARE(QApplication::focusWidget(), id);
    QTest::keyClicks(nullptr, QStringLiteral("123456789"));
    QCOMPARE(name->text(), QStringLiteral("JOHN DOE"));
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("E1"));
}

void ExpandedWindowTest::unknownIdentifierShowsAWrappedNotice()
{
    DesktopFixture desktop;
    FormWindow* form = desktop.open({"TitlePage.cmdMenu", "MainMenu.cmdExpandedEval"}, "ExpandedEval");
    QVERIFY(form);
    QTest::keyClicks(nullptr, QStringLiteral("555555555"));
    FormWindow* notice = desktop.activeWindow("NotFoundMain");
    QVERIFY(notice);
    auto* text = notice->findChild<QLabel*>(QStringLiteral("lblNotice"));
    QVERIFY(text);
    QVERIFY(text->wordWrap());
    QVERIFY(notice->width() < form->width());
}

QTEST_MAIN(ExpandedWindowTest)
#include "ExpandedWindowTest.moc"
