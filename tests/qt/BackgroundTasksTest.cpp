// Given a form's background work that has returned while its end still waits
// in the GUI thread's queue, the form going (or its task cancelled) should
// keep that end from running: it would reach a form that is gone.

#include "qt/BackgroundTasks.h"
#include "DesktopFixture.h"

#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

using namespace tav;
using namespace tav::test;

class BackgroundTasksTest : public QObject {
    Q_OBJECT

private slots:
    void anEndQueuedBeforeTheFormWentIsNotRun_data();
    void anEndQueuedBeforeTheFormWentIsNotRun();
};

void BackgroundTasksTest::anEndQueuedBeforeTheFormWentIsNotRun_data()
{
    QTest::addColumn<bool>("released");
    QTest::newRow("the form released") << true;
    QTest::newRow("the task cancelled") << false;
}

void BackgroundTasksTest::anEndQueuedBeforeTheFormWentIsNotRun()
{
    QFETCH(bool, released);
    DesktopFixture desktop;
    desktop.start();
    const Form& form = *desktop.program.activeForm();
    BackgroundTasks tasks([](const std::function<void()>& event) {
        event();
        return true;
    });
    std::atomic<bool> worked {false};
    bool ended = false;
    tasks.start(
        form, [&](const BackgroundTask&) { worked = true; }, [&] { ended = true; });
    while (!worked)
        std::this_thread::yield();
    // The work has returned and its end is on its way to this thread's queue.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (released)
        tasks.release(form);
    else
        tasks.cancel(form);
    QTest::qWait(100);
    QVERIFY(!ended);

    // A task started afterwards still ends.
    tasks.start(
        form, [](const BackgroundTask&) {}, [&] { ended = true; });
    QTRY_VERIFY(ended);
}

QTEST_MAIN(BackgroundTasksTest)
#include "BackgroundTasksTest.moc"
