// tavolin-desktop: the desktop program, or with --headless SCRIPT the same
// forms driven by a script without a window; `tavolin import` brings answer
// sheets in as CSV. The tavolin program hands everything but the history
// commands to it.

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

int importCommand(int argc, char** argv, const std::string& dataDir)
{
    tav::ImportOptions options;
    options.dataDir = dataDir;
    std::string pdfDir;
    const bool known = readOptions(argc, argv, 2, options.today, pdfDir, [&](const std::string& arg, int& i) {
        if (arg == "--dry-run")
            options.dryRun = true;
        else if (arg == "--verify" && i + 1 < argc && options.verify.empty())
            options.verify = argv[++i];
        else if (options.sheets.empty() && !arg.starts_with("--"))
            options.sheets = arg;
        else
            return false;
        return true;
    });
    if (!known || options.sheets.empty())
        return usage();
    return tav::runImportWithPdf(argc, argv, options, pdfDir);
}

// `tavolin fit IDENTIFIER [--job FILE] [--pdf DIR] [--json] [--today MM-DD-YYYY]`.
int fitCommand(int argc, char** argv, const std::string& dataDir)
{
    tav::FitOptions options;
    std::string pdfDir;
    std::string today;
    const bool known = readOptions(argc, argv, 2, today, pdfDir, [&](const std::string& arg, int& i) {
        if (arg == "--json")
            options.json = true;
        else if (arg == "--job" && i + 1 < argc)
            options.jobFile = argv[++i];
        else if (options.identifier.empty() && !arg.starts_with("--") && !arg.empty())
            options.identifier = arg;
        else
            return false;
        return true;
    });
    if (!known || options.identifier.empty())
        return usage();
    return tav::runFitWithPdf(argc, argv, options, dataDir, pdfDir, today);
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
