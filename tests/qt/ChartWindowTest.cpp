// Given a stress working record, the stress print form should show both
// profiles in its chart: drawn, and told to a screen reader.

#include "DesktopFixture.h"
#include "qt/ChartBinding.h"
#include "stress/PrintStress.h"

#include <QCheckBox>
#include <QFile>
#include <QImage>

using namespace tav;
using namespace tav::test;

class ChartWindowTest : public QObject {
    Q_OBJECT

private slots:
    void stressFormShowsBothProfiles();
};

void ChartWindowTest::stressFormShowsBothProfiles()
{
    DesktopFixture desktop;
    // The record goes into the fixture's temporary folder before start() is called, so it is
    // already on disk when the program starts up.
    QFile record(desktop.folder() + QStringLiteral("/History.tmp"));
    QVERIFY(record.open(QIODevice::WriteOnly));
    record.write(
        "\"123456789\",\"C3L2E4U1\",\"E\",\"U\",\"C3L2I3P2\",\"C\",\"I\",\"03-15-2002\",\"JOHN DOE\"\r\n"
        "3,2,4,2\r\n");
    record.close();
    desktop.start();
    desktop.ui.handle(desktop.program, [&desktop] { desktop.program.show<PrintStress>(); });
    FormWindow* form = desktop.activeWindow("PrintStress");
    QVERIFY(form);

    auto* chart = form->findChild<ChartWidget*>(QStringLiteral("picProfileChart"));
    QVERIFY(chart);
    QVERIFY(chart->isVisible());
    QCOMPARE(chart->accessibleName(), QStringLiteral("Profile chart"));
    QCOMPARE(chart->accessibleDescription(),
        QStringLiteral("Self: C 3, L 2, E 4, U 1; greatest E, secondary U. "
                       "As others see you: C 3, L 2, I 3, P 2; greatest C, secondary I"));
    // Qt::NoFocus means the chart takes no keyboard focus, so Tab passes over it.
    QCOMPARE(chart->focusPolicy(), Qt::NoFocus);
    auto* box = form->findChild<QCheckBox*>(QStringLiteral("chkProfileChart"));
    QVERIFY(box);
    // The chart is visible even though this box starts unchecked.
    QVERIFY(!box->isChecked());

    // The solid bars are drawn in the palette's highlight colour.
    const QImage drawn = chart->grab().toImage();
    const QRgb solid = chart->palette().color(QPalette::Highlight).rgb();
    int solidPixels = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            solidPixels += drawn.pixel(x, y) == solid ? 1 : 0;
    // The count must be more than one row's width, so a 400-pixel-wide chart needs at least 401
    // highlight pixels; a single stray line of that colour cannot pass.
    QVERIFY2(solidPixels > drawn.width(), "no solid bars drawn");
}

QTEST_MAIN(ChartWindowTest)
#include "ChartWindowTest.moc"
