// The history report's screen listing shown in the real Qt viewer.
//
//   viewer_open PATTERN
//
// Lists PATTERN ("A" for all) over ./History through the real HistoryReport
// form into the desktop viewer (offscreen unless QT_QPA_PLATFORM says
// otherwise), then scrolls it page by page and to places all over the report,
// painting each time. Prints how long the listing, the viewer's opening (from
// the moment it is shown until its first lines are painted) and a scroll step
// took.

#include "../BenchPorts.h"
#include "app/ScreenPrintBasic.h"
#include "history/HistoryReport.h"
#include "qt/FormWindow.h"
#include "qt/QtPrinter.h"
#include "qt/QtUi.h"
#include "qt/ReportView.h"

#include <QApplication>
#include <QScrollBar>
#include <QWindow>

#include <algorithm>

namespace {

using namespace tav;
using namespace tav::bench;

// Notes when the viewer is shown: REPORT is complete then, not yet read.
class TimedUi : public QtUi {
public:
    void formShown(Form& form) override
    {
        if (form.name() == "ScreenPrintBasic")
            viewerShown = Stopwatch::now();
        QtUi::formShown(form);
    }
    Stopwatch::time_point viewerShown;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: viewer_open PATTERN\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TimedUi ui;
    DiskFiles files;
    QtPrinter printer([] { return Settings {}; }, [](const std::string&) {});
    SystemClock clock;
    NoEnvironment environment;
    Program program({ui, printer, files, clock, environment, "./"}, standardForms());

    HistoryReport* form = nullptr;
    ui.handle(program, [&] { form = &program.show<HistoryReport>(); });
    form->txtCLEP.setText(argv[1]);
    const auto start = Stopwatch::now();
    ui.handle(program, [&] { form->cmdPrintRpt.click(); });
    Form* viewer = program.findForm("ScreenPrintBasic");
    FormWindow* window = viewer ? ui.windowOf(*viewer) : nullptr;
    auto* view = window ? window->findChild<ReportView*>(QStringLiteral("txtPrScr")) : nullptr;
    if (!view) {
        std::fprintf(stderr, "no viewer\n");
        return 1;
    }
    while (!window->windowHandle() || !window->windowHandle()->isExposed())
        QCoreApplication::processEvents();
    window->repaint();
    const auto painted = Stopwatch::now();

    // A page at a time from the top, then to places all over the report.
    constexpr int Steps = 500;
    QScrollBar* bar = view->verticalScrollBar();
    double slowest = 0;
    const auto scrollStart = Stopwatch::now();
    for (int i = 0; i < 2 * Steps; ++i) {
        const auto before = Stopwatch::now();
        if (i < Steps)
            bar->setValue(bar->value() + bar->pageStep());
        else
            bar->setValue(
                static_cast<int>(static_cast<long long>(bar->maximum()) * ((i * 7919) % Steps) / Steps));
        view->viewport()->repaint();
        slowest = std::max(slowest, secondsBetween(before, Stopwatch::now()));
    }
    const double perStep = secondsBetween(scrollStart, Stopwatch::now()) / (2 * Steps);

    std::printf("listing %.3f s; viewer open %.3f s, %zu lines; scroll step %.2f ms (slowest %.2f ms)\n",
        secondsBetween(start, ui.viewerShown), secondsBetween(ui.viewerShown, painted), view->lineCount(),
        perStep * 1e3, slowest * 1e3);
    ui.handle(program, [&] { static_cast<ScreenPrintBasic*>(viewer)->cmdExit.click(); });
    program.end();
    return 0;
}
