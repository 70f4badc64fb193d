// The history browser in its real Qt window over ./History.
//
//   browser_open TEXT
//
// Opens the browser (offscreen unless QT_QPA_PLATFORM says otherwise) and
// times it from the moment it is asked for until its window is painted; then
// types TEXT into the search box as one edit and times the search from the end
// of its pause until the list shows its first matches, painted. TEXT " "
// lists every evaluation. Gives up after a minute.

#include "../BenchPorts.h"
#include "find/HistoryBrowser.h"
#include "qt/FormWindow.h"
#include "qt/QtPrinter.h"
#include "qt/QtUi.h"

#include <QApplication>
#include <QTableView>
#include <QWindow>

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
    while (form->lblCount.caption().empty()) {
        if (secondsBetween(typed, Stopwatch::now()) > 60) {
            std::fprintf(stderr, "no matches shown\n");
            return 1;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    window->repaint();
    const auto shown = Stopwatch::now();
    const double afterPause = secondsBetween(typed, shown) - HistoryBrowser::SearchPause / 1000.0;

    std::printf("browser open %.3f s; first matches %.1f ms after the pause; %s\n",
        secondsBetween(asked, opened), afterPause * 1e3, form->lblCount.caption().c_str());
    program.end();
    return 0;
}
