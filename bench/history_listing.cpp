// The history report's screen listing over ./History, or over the store
// that the environment's TAV_HISTORY names as Win.ini's History= would (a
// folder or a postgresql:// URI).
//
//   history_listing PATTERN [KEEP]
//
// Lists PATTERN ("A" for all) through the real HistoryReport form into REPORT, and ends when the viewer is
// about to read it (the viewer is measured by viewer_open). Prints how long the listing took. With KEEP,
// REPORT is left behind under that name for a look.

#include "BenchPorts.h"
#include "history/HistoryReport.h"
#include "store/HistoryStores.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace {

using namespace tav;
using namespace tav::bench;

// Ends the run when the viewer appears: REPORT is complete then.
class ListingUi : public QuietUi {
public:
    void formShown(Form& form) override
    {
        if (form.name() != "ScreenPrintBasic")
            return;
        const double seconds = secondsBetween(start, Stopwatch::now());
        struct stat info { };
        const long long bytes = ::stat(TAVRoutines::ScreenReportFile, &info) == 0 ? info.st_size : -1;
        if (keep.empty() || std::rename(TAVRoutines::ScreenReportFile, keep.c_str()) != 0)
            std::remove(TAVRoutines::ScreenReportFile);
        std::printf("listing %.3f s, REPORT %lld bytes\n", seconds, bytes);
        std::fflush(stdout);
        std::_Exit(0);
    }

    std::string keep;
    Stopwatch::time_point start;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: history_listing PATTERN [KEEP]\n");
        return 2;
    }
    ListingUi ui;
    if (argc == 3)
        ui.keep = argv[2];
    QuietPrinter printer;
    DiskFiles files;
    SystemClock clock;
    NoEnvironment environment;
    Program program({ui, printer, files, clock, environment, "./", {}, openHistoryStore}, standardForms());
    if (const char* history = std::getenv("TAV_HISTORY")) {
        Settings settings = program.settings();
        settings.history = history;
        program.setSettings(settings);
    }
    auto& form = program.show<HistoryReport>();
    form.txtCLEP.setText(argv[1]);
    ui.start = Stopwatch::now();
    form.cmdPrintRpt.click();
    std::fprintf(stderr, "no viewer\n");
    return 1;
}
