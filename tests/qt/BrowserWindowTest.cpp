// The history browser in its window: its search runs off the window's
// thread, so typing goes on while a slow one runs.

#include "../support/Records.h"
#include "DesktopFixture.h"
#include "find/HistoryBrowser.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

using namespace tav;
using namespace tav::test;

namespace {

// Holds back the listings read off the GUI thread until the test opens it;
// after ten seconds it lets them go, so that a fault fails the test rather
// than hanging it.
class Gate {
public:
    void pass()
    {
        std::unique_lock lock(m_mutex);
        ++waiting;
        m_opened.wait_for(lock, std::chrono::seconds(10), [this] { return m_open; });
    }
    void open()
    {
        const std::lock_guard lock(m_mutex);
        m_open = true;
        m_opened.notify_all();
    }

    std::atomic<int> waiting {0};

private:
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = false;
};

// A listing whose first run waits at the gate.
class GatedBlocks : public LineBlocks {
public:
    GatedBlocks(std::unique_ptr<LineBlocks> lines, Gate& gate)
        : m_lines(std::move(lines))
        , m_gate(gate)
    {
    }
    std::string_view next() override
    {
        if (!m_passed) {
            m_passed = true;
            m_gate.pass();
        }
        return m_lines->next();
    }
    bool failed() const override { return m_lines->failed(); }

private:
    std::unique_ptr<LineBlocks> m_lines;
    Gate& m_gate;
    bool m_passed = false;
};

// The folder store, its listings read off the GUI thread gated: a slow server.
class GatedStore : public FolderHistoryStore {
public:
    GatedStore(Files& files, const std::string& folder, Gate& gate)
        : FolderHistoryStore(files, folder)
        , m_gate(gate)
    {
    }
    std::unique_ptr<LineBlocks> lines(History history) override
    {
        auto lines = FolderHistoryStore::lines(history);
        if (!lines || QThread::currentThread() == QCoreApplication::instance()->thread())
            return lines;
        return std::make_unique<GatedBlocks>(std::move(lines), m_gate);
    }

private:
    Gate& m_gate;
};

void writeHistory(const QString& folder, const QByteArray& lines)
{
    QFile history(folder + QStringLiteral("/History"));
    QVERIFY(history.open(QIODevice::WriteOnly));
    history.write(lines);
}

// JOHN DOE's evaluation and a later one of another person, 987654321.
QByteArray johnDoeAnd(const std::string& name)
{
    return QByteArray::fromStdString(historyOf({
        {.date = "03-14-2002"},
        {"987654321", name, "03-15-2002", "NURSE", {"G1S2E3U4", "G", 1, "U", 4, 1, 3}},
    }));
}

QString caption(const Label& label)
{
    return QString::fromStdString(label.caption());
}

} // namespace

class BrowserWindowTest : public QObject {
    Q_OBJECT

private slots:
    void typingFiltersAndEnterOpensThePrintForm();
    void typingGoesOnWhileASlowSearchRuns();
};

// Given the browser, Show All should list every evaluation, typing a part
// of a name should list, after the search's pause, only the evaluations that
// match, and Enter in the list should open the standard report's print form
// for the row. The search box works the list too: Enter before the pause
// searches at once, Down picks a row and Enter then opens it.
void BrowserWindowTest::typingFiltersAndEnterOpensThePrintForm()
{
    DesktopFixture desktop;
    writeHistory(desktop.folder(), johnDoeAnd("MARY SMITH"));

    FormWindow* form = desktop.open({"TitlePage.cmdMenu", "MainMenu.cmdFindPeople"}, "HistoryBrowser");
    QVERIFY(form);
    auto* search = form->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
    auto* found = form->findChild<QTableView*>(QStringLiteral("tblFound"));
    QVERIFY(search && found);
    QCOMPARE(QApplication::focusWidget(), search);
    QCOMPARE(found->model()->rowCount(), 0);
    auto* showAll = form->findChild<QPushButton*>(QStringLiteral("cmdShowAll"));
    QVERIFY(showAll);
    QTest::mouseClick(showAll, Qt::LeftButton);
    QTRY_COMPARE(found->model()->rowCount(), 2);
    QCOMPARE(QApplication::focusWidget(), search);

    QTest::keyClicks(nullptr, QStringLiteral("smi"));
    QTest::keyClick(search, Qt::Key_Return);
    QTRY_COMPARE(found->model()->rowCount(), 1);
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

// Given a search held up in a slow store, the window should go on turning
// its event loop: keys typed meanwhile reach the search box at once, and the
// next key cancels the search under way, whose matches ("j": two people)
// never reach the list; the last search's ("jo": one) do.
void BrowserWindowTest::typingGoesOnWhileASlowSearchRuns()
{
    Gate gate;
    DesktopFixture desktop([&gate](Files& files, const std::string& folder) {
        return std::make_unique<GatedStore>(files, folder, gate);
    });
    // Opened before the desktop goes, so that no search keeps it waiting.
    struct OpenAtEnd {
        Gate& gate;
        ~OpenAtEnd() { gate.open(); }
    } openAtEnd {gate};
    writeHistory(desktop.folder(), johnDoeAnd("JANE ROE"));

    FormWindow* form = desktop.open({"TitlePage.cmdMenu", "MainMenu.cmdFindPeople"}, "HistoryBrowser");
    QVERIFY(form);
    auto& browser = static_cast<HistoryBrowser&>(*form->form());
    auto* search = form->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
    auto* found = form->findChild<QTableView*>(QStringLiteral("tblFound"));
    QVERIFY(search && found);
    QList<int> rowsShown;
    connect(found->model(), &QAbstractItemModel::modelReset, this,
        [&] { rowsShown.append(found->model()->rowCount()); });
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
    ticker.start(5);

    QTest::keyClicks(nullptr, QStringLiteral("j"));
    QTRY_COMPARE(gate.waiting.load(), 1);
    QCOMPARE(caption(browser.lblCount), QStringLiteral("Searching..."));
    const int ticksBefore = ticks;
    QTRY_VERIFY(ticks >= ticksBefore + 10);
    QTest::keyClicks(nullptr, QStringLiteral("o"));
    QCOMPARE(search->text(), QStringLiteral("jo"));
    QTest::qWait(HistoryBrowser::SearchPause + 100);
    QCOMPARE(gate.waiting.load(), 1); // "jo" waits for "j" to see it was cancelled
    QCOMPARE(caption(browser.lblCount), QStringLiteral("Searching..."));

    gate.open();
    QTRY_COMPARE(caption(browser.lblCount), QStringLiteral("1 evaluation found."));
    QCOMPARE(found->model()->rowCount(), 1);
    QCOMPARE(found->model()->index(0, 1).data().toString(), QStringLiteral("JOHN DOE"));
    QVERIFY2(!rowsShown.contains(2), "the cancelled search's matches were shown");
}

QTEST_MAIN(BrowserWindowTest)
#include "BrowserWindowTest.moc"
