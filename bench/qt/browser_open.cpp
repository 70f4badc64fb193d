// The history browser in its real Qt window over ./History.
//
//   browser_open TEXT
//
// Opens the browser (offscreen unless QT_QPA_PLATFORM says otherwise) and
// times it from the moment it is asked for until its window is painted; then
// types TEXT into the search box as one edit and times the search from the end
// of its pause until the list shows its first matches, painted, and until it
// shows the whole list with its count. While the search runs in the
// background, the longest the window's event loop went without turning is
// measured too. TEXT " " lists every evaluation. Gives up after a minute.

#include "../BenchPorts.h"
#include "find/HistoryBrowser.h"
#include "qt/FormWindow.h"
#include "qt/QtPrinter.h"
#include "qt/QtUi.h"

#include <QApplication>
#include <QTableView>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace {

using namespace tav;
using namespace tav::bench;

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: browser_open TEXT\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QtUi ui;
    DiskFiles files;
    QtPrinter printer([] { return Settings {}; }, [](const std::string&) {});
    SystemClock clock;
    NoEnvironment environment;
    Program program({ui, printer, files, clock, environment, "./"}, standardForms());

    const auto asked = Stopwatch::now();
    HistoryBrowser* form = nullptr;
    ui.handle(program, [&] { form = &program.show<HistoryBrowser>(); });
    FormWindow* window = ui.windowOf(*form);
    auto* list = window ? window->findChild<QTableView*>(QStringLiteral("tblFound")) : nullptr;
    if (!list) {
        std::fprintf(stderr, "no browser\n");
        return 1;
    }
    while (!window->windowHandle() || !window->windowHandle()->isExposed())
        QCoreApplication::processEvents();
    window->repaint();
    const auto opened = Stopwatch::now();

    const std::string text = argv[1];
    ui.handle(program, [&] { form->editText(form->txtSearch, text); });
    const auto typed = Stopwatch::now();
    std::optional<Stopwatch::time_point> first;
    // The longest gap between the ticks of a timer of 5 ms, from the end of
    // the pause on: how long the window could not answer a key.
    double longestStall = 0;
    auto ticked = typed;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const auto now = Stopwatch::now();
        if (secondsBetween(typed, ticked) > HistoryBrowser::SearchPause / 1000.0)
            longestStall = std::max(longestStall, secondsBetween(ticked, now));
        ticked = now;
    });
    ticker.start(5);
    auto searching = [&] { return form->lblCount.caption().rfind("Searching", 0) == 0; };
    while (searching() || form->lblCount.caption().empty()) {
        if (secondsBetween(typed, Stopwatch::now()) > 60) {
            std::fprintf(stderr, "no matches shown\n");
            return 1;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!first && list->model()->rowCount() > 0) {
            window->repaint();
            first = Stopwatch::now();
        }
    }
    window->repaint();
    const auto shown = Stopwatch::now();
    // The whole list's arrival is a stall of its own: the tick after it counts.
    const auto settled = Stopwatch::now();
    while (secondsBetween(settled, Stopwatch::now()) < 0.05)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double pause = HistoryBrowser::SearchPause / 1000.0;
    const double firstShown = secondsBetween(typed, first.value_or(shown)) - pause;

    std::printf(
        "browser open %.3f s; first matches %.1f ms after the pause; whole list %.3f s after the pause; "
        "longest stall %.1f ms; %s\n",
        secondsBetween(asked, opened), firstShown * 1e3, secondsBetween(typed, shown) - pause,
        longestStall * 1e3, form->lblCount.caption().c_str());
    program.end();
    return 0;
}
