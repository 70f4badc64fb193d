// Given the primary questionnaire handed to the person on the screen, we
// should see the view stand alone and full screen, in large type, take its answers from the
// digit keys and go back and forth with the arrow keys whatever widget has
// the focus, name its answer buttons after the item shown, and give the
// other windows back once the operator takes the screen back.

#include "DesktopFixture.h"
#include "qt/FileChooser.h"
#include "respondent/RespondentView.h"

#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

using namespace tav;
using namespace tav::test;

class RespondentWindowTest : public QObject {
    Q_OBJECT

private slots:
    void answersFromKeysAndStandsAlone();
    void fitsTheScreenAtALargeDesktopFont();
};

void RespondentWindowTest::answersFromKeysAndStandsAlone()
{
    DesktopFixture desktop;
    FormWindow* response = desktop.openResponseForm();
    QVERIFY(response);
    auto* ssn = response->findChild<QLineEdit*>(QStringLiteral("txtSSN"));
    QVERIFY(ssn);
    QTest::mouseClick(ssn, Qt::LeftButton);
    QTest::keyClicks(nullptr, QStringLiteral("123456789"));
    QTest::mouseClick(response->findChild<QPushButton*>(QStringLiteral("cmdLetAnswer")), Qt::LeftButton);

    FormWindow* window = desktop.activeWindow("RespondentView");
    QVERIFY(window);
    auto& view = static_cast<RespondentView&>(*desktop.program.activeForm());
    QVERIFY(window->isFullScreen());
    QVERIFY(!response->isVisible());

    QVERIFY(window->font().pointSizeF() > QApplication::font().pointSizeF() * 1.5);
    auto widget
        = [window](const char* name) { return window->findChild<QPushButton*>(QString::fromLatin1(name)); };
    auto itemText = [&view](std::size_t item) {
        return QString::fromStdString(view.session().questionnaire().items[item].text);
    };
    QCOMPARE(widget("cmdAnswer1")->accessibleName(), itemText(0) + QStringLiteral(": 1 Not very"));

    // Each digit goes to the view wherever the focus is: a button the key
    // means nothing to, the window itself, another answer.
    const char* focusOn[] = {"cmdAnswer1", "cmdNext", "cmdPrevious", "cmdAnswer5", nullptr};
    for (int digit = 1; digit <= 5; ++digit) {
        const char* name = focusOn[digit - 1];
        QWidget* target = name ? static_cast<QWidget*>(widget(name)) : window;
        target->setFocus();
        QTest::keyClick(name ? QApplication::focusWidget() : window, static_cast<char>('0' + digit));
        QCOMPARE(view.session().answerOf(static_cast<std::size_t>(digit - 1)), digit);
        QCOMPARE(view.session().current(), static_cast<std::size_t>(digit));
    }
    QVERIFY(widget("cmdAnswer1")->accessibleName().startsWith(itemText(5) + QStringLiteral(": 1")));

    // The arrows go back and forth, the focus on an answer button.
    QCOMPARE(QApplication::focusWidget(), widget("cmdAnswer1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(view.session().current(), std::size_t {4});
    QVERIFY(widget("cmdAnswer5")->accessibleName().startsWith(itemText(4) + QStringLiteral(": 5")));
    QVERIFY(widget("cmdAnswer5")->accessibleName().endsWith(QStringLiteral(", your answer")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(view.session().current(), std::size_t {5});

    // Closing the window asks first; No keeps the person's questionnaire.
    FileChooser::setNextChoice(1);
    window->close();
    QCOMPARE(desktop.program.activeForm(), &view);
    QVERIFY(window->isVisible());
    QVERIFY(!response->isVisible());

    // The operator's chord, Yes: the response form is back, in front.
    FileChooser::setNextChoice(0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(desktop.activeWindow("EMSResponse"), response);
    QVERIFY(response->isVisible());
}

// Given a desktop font a size larger than usual, the view should still be in
// type larger than the desktop's, with every answer button whole on the
// screen and none over another.
void RespondentWindowTest::fitsTheScreenAtALargeDesktopFont()
{
    QFont desktopFont = QApplication::font();
    desktopFont.setPointSize(13);
    QApplication::setFont(desktopFont);
    DesktopFixture desktop;
    FormWindow* response = desktop.openResponseForm();
    QVERIFY(response);
    QTest::mouseClick(response->findChild<QLineEdit*>(QStringLiteral("txtSSN")), Qt::LeftButton);
    QTest::keyClicks(nullptr, QStringLiteral("123456789"));
    QTest::mouseClick(response->findChild<QPushButton*>(QStringLiteral("cmdLetAnswer")), Qt::LeftButton);
    FormWindow* window = desktop.activeWindow("RespondentView");
    QVERIFY(window);
    window->layout()->activate();

    const QRect screen = window->screen()->availableGeometry();
    QVERIFY(window->font().pointSizeF() > 13);
    std::vector<QRect> placed;
    for (auto* button : window->findChildren<QPushButton*>()) {
        if (!button->isVisible())
            continue;
        const QRect at(button->mapTo(window, QPoint(0, 0)), button->size());
        QVERIFY2(QRect(QPoint(0, 0), screen.size()).contains(at), qPrintable(button->objectName()));
        QVERIFY(button->width() >= button->minimumSizeHint().width());
        for (const QRect& other : placed)
            QVERIFY2(!other.intersects(at), qPrintable(button->objectName()));
        placed.push_back(at);
    }
    QVERIFY(placed.size() >= 7);
}

QTEST_MAIN(RespondentWindowTest)
#include "RespondentWindowTest.moc"
