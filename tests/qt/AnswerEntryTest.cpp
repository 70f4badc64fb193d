// Given the primary response form in its window, we should see typed keys go
// through the form's rules: a valid answer moves on to the next item, an
// invalid one is dropped with a beep, identifiers are upper-cased and a
// character Windows-1252 cannot hold is refused.

#include "DesktopFixture.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace tav;
using namespace tav::test;

class AnswerEntryTest : public QObject {
    Q_OBJECT

private slots:
    void answerMovesOnAndInvalidAnswerBeeps();
    void identifierKeys_data();
    void identifierKeys();
    void itemCaptionsLineUp();
    void boxesAreNamedForScreenReaders();
};

// Each character as a key into the focus widget, any character at all.
void typeText(const QString& text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(
            QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void AnswerEntryTest::answerMovesOnAndInvalidAnswerBeeps()
{
    DesktopFixture desktop;
    FormWindow* form = desktop.openResponseForm();
    QVERIFY(form);
    auto* p1 = form->findChild<QLineEdit*>(QStringLiteral("P1"));
    QVERIFY(p1);
    QCOMPARE(p1->maxLength(), 1);
    QTest::mouseClick(p1, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), p1);
    QCOMPARE(desktop.focusedControl(), std::string("P1"));

    const int beeps = desktop.ui.beeps();
    QTest::keyClicks(nullptr, QStringLiteral("7"));
    QCOMPARE(desktop.ui.beeps(), beeps + 1);
    QCOMPARE(p1->text(), QString());
    // Seen as well as heard: a red frame around the box, gone shortly after.
    auto* flash = form->findChild<QFrame*>(QStringLiteral("refusalFlash"));
    QVERIFY(flash && flash->isVisible());
    QVERIFY(flash->geometry().contains(QRect(p1->mapTo(form, QPoint(0, 0)), p1->size())));
    QTRY_VERIFY(!flash->isVisible());
    QCOMPARE(static_cast<TextBox*>(desktop.program.activeForm()->find("P1"))->text(), std::string());
    QCOMPARE(QApplication::focusWidget(), p1);

    QTest::keyClicks(nullptr, QStringLiteral("3"));
    QCOMPARE(desktop.ui.beeps(), beeps + 1);
    QCOMPARE(p1->text(), QStringLiteral("3"));
    QCOMPARE(desktop.focusedControl(), std::string("S1"));
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("S1"));
}

void AnswerEntryTest::identifierKeys_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("beeps");
    QTest::newRow("upper-cased") << QStringLiteral("ab1") << QStringLiteral("AB1") << 0;
    QTest::newRow("double quote refused") << QStringLiteral("a\"b") << QStringLiteral("AB") << 1;
    QTest::newRow("not in Windows-1252") << QString::fromUtf8("a\u0436b") << QStringLiteral("AB") << 1;
    QTest::newRow("in Windows-1252") << QString::fromUtf8("\u00e9\u20ac") << QString::fromUtf8("\u00c9\u20ac")
                                     << 0;
    QTest::newRow("accented upper-cased") << QString::fromUtf8("\u00e0\u00e7\u00f0\u00f8\u00fe")
                                          << QString::fromUtf8("\u00c0\u00c7\u00d0\u00d8\u00de") << 0;
    QTest::newRow("capitals outside Latin-1") << QString::fromUtf8("\u0161\u0153\u017e\u00ff")
                                              << QString::fromUtf8("\u0160\u0152\u017d\u0178") << 0;
    QTest::newRow("no capital in Windows-1252")
        << QString::fromUtf8("\u00df\u00b5\u00f7") << QString::fromUtf8("\u00df\u00b5\u00f7") << 0;
}

void AnswerEntryTest::identifierKeys()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, beeps);
    DesktopFixture desktop;
    FormWindow* form = desktop.openResponseForm();
    QVERIFY(form);
    auto* id = form->findChild<QLineEdit*>(QStringLiteral("txtSSN"));
    QVERIFY(id);
    QCOMPARE(QApplication::focusWidget(), id);
    const int before = desktop.ui.beeps();
    typeText(typed);
    QCOMPARE(id->text(), shown);
    QCOMPARE(desktop.ui.beeps() - before, beeps);
    QCOMPARE(id->cursorPosition(), static_cast<int>(shown.size()));
}

// Given the layout's item numbers, every caption reads "N.  word", one-digit
// numbers padded with a figure space so the words of a column line up.
void AnswerEntryTest::itemCaptionsLineUp()
{
    DesktopFixture desktop;
    FormWindow* form = desktop.openResponseForm();
    QVERIFY(form);
    const auto caption = [form](const char* box) {
        auto* label = form->findChild<QLabel*>(QStringLiteral("lbl") + QLatin1String(box));
        return label ? label->text() : QString();
    };
    QCOMPARE(caption("S1"), QString(QChar(0x2007)) + QStringLiteral("2.  Follower"));
    QCOMPARE(caption("G2"), QStringLiteral("10.  Rebel"));
    QCOMPARE(caption("I2"), QStringLiteral("19.  Contemplative"));
}

// Given the response form, a screen reader should hear each box by its
// label: the identifier and name boxes by the labels in front of them, each
// answer box as its item number and adjective.
void AnswerEntryTest::boxesAreNamedForScreenReaders()
{
    DesktopFixture desktop;
    FormWindow* form = desktop.openResponseForm();
    QVERIFY(form);
    auto nameOf = [form](const char* box) {
        auto* edit = form->findChild<QLineEdit*>(QLatin1String(box));
        return edit ? edit->accessibleName() : QStringLiteral("(no box)");
    };
    QCOMPARE(nameOf("txtSSN"), QStringLiteral("SSN or ID#"));
    QCOMPARE(nameOf("P1"), QStringLiteral("Item 1, Calm"));
    QCOMPARE(nameOf("I2"), QStringLiteral("Item 19, Contemplative"));
    for (QLineEdit* edit : form->findChildren<QLineEdit*>())
        QVERIFY2(!edit->accessibleName().isEmpty(), qPrintable(edit->objectName()));
}

QTEST_MAIN(AnswerEntryTest)
#include "AnswerEntryTest.moc"
