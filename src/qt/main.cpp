// tavolin-desktop: the desktop program, or with --headless SCRIPT the same
// forms driven by a script without a window; and `import` and `fit` when they
// print PDFs, which needs the window system's printing. The tavolin program
// hands these to it and runs every other subcommand itself.

#include "qt/BatchPdf.h"
#include "qt/Desktop.h"

#include "app/StandardForms.h"
#include "cli/CommandLine.h"
#include "headless/Headless.h"
#include "platform/Clock.h"
#include "platform/WorkFolder.h"

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

using tav::readOptions;
using tav::usage;

// The import and the fit page, read as the command table reads them.
int importCommand(int argc, char** argv, const std::string& dataDir)
{
    std::optional<tav::ImportCall> call = tav::readImportCall(argc, argv);
    if (!call)
        return usage();
    if (const auto refused = tav::refuseDate(call->options.today))
        return *refused;
    call->options.dataDir = dataDir;
    return tav::runImportWithPdf(argc, argv, call->options, call->pdfDir);
}

int fitCommand(int argc, char** argv, const std::string& dataDir)
{
    const std::optional<tav::FitCall> call = tav::readFitCall(argc, argv);
    if (!call)
        return usage();
    if (const auto refused = tav::refuseDate(call->today))
        return *refused;
    return tav::runFitWithPdf(argc, argv, call->options, dataDir, call->pdfDir, call->today);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string dataDir = tav::findDataDir(tav::runningProgram(argv[0]), TAV_INSTALLED_DATA_DIR);
    if (argc > 1 && std::string(argv[1]) == "import")
        return importCommand(argc, argv, dataDir);
    if (argc > 1 && std::string(argv[1]) == "fit")
        return fitCommand(argc, argv, dataDir);
    tav::HeadlessOptions options;
    options.dataDir = dataDir;
    std::string pdfDir;
    bool headless = false;
    bool ownFolder = false;
    bool print = false;
    const bool known = readOptions(argc, argv, 1, options.today, pdfDir, [&](const std::string& arg, int& i) {
        if (arg == "--headless" && i + 1 < argc) {
            headless = true;
            options.script = argv[++i];
        } else if (arg == "--own-folder") {
            ownFolder = true;
        } else if (arg == "--print") {
            print = true;
        } else if (arg == "--no-report-font") {
            options.fontsMissing = true;
        } else {
            return false;
        }
        return true;
    });
    // A job goes to one place besides the transcript.
    if (!known || (print && !pdfDir.empty()))
        return usage();
    if (const auto refused = tav::refuseDate(options.today))
        return *refused;
    if (headless && print)
        return tav::runHeadlessToPrinter(argc, argv, options);
    if (headless)
        return tav::runHeadlessWithPdf(argc, argv, options, pdfDir);
    std::string workFolder;
    if (ownFolder && (workFolder = tav::enterOwnWorkFolder(std::getenv("HOME"))).empty()) {
        std::cerr << "tavolin: the folder Tavolin in your home folder cannot be used\n";
        return 1;
    }
    return tav::runDesktop(argc, argv, options.dataDir, workFolder);
}
