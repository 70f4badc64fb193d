// tavolin: the desktop program, or with --headless SCRIPT the same forms
// driven by a script without a window; `tavolin import` and `tavolin export`
// move answer sheets and histories in and out as CSV.

#include "qt/BatchPdf.h"
#include "qt/Desktop.h"

#include "app/StandardForms.h"
#include "batch/HistoryCopy.h"
#include "find/FindCommand.h"
#include "headless/Headless.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/WorkFolder.h"
#include "store/HistoryStores.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

// The build tree's data folder beside the program, else the one installed
// with it (PREFIX/share/tavolin beside PREFIX/bin), else the configured one.
std::string findDataDir(const char* argv0)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error)
        self = fs::absolute(argv0, error);
    const fs::path beside = self.parent_path() / "share" / "tavolin";
    if (fs::exists(beside / "Tavolin1.lib", error))
        return beside.string() + "/";
    const fs::path installed = self.parent_path().parent_path() / "share" / "tavolin";
    if (fs::exists(installed / "Tavolin1.lib", error))
        return installed.string() + "/";
    return std::string(TAV_INSTALLED_DATA_DIR) + "/";
}

int usage()
{
    std::cerr
        << "usage: tavolin [--own-folder]\n"
           "       tavolin --headless SCRIPT [--today MM-DD-YYYY] [--pdf DIR | --print] [--no-report-font]\n"
           "       tavolin import SHEETS.csv [--pdf DIR] [--today MM-DD-YYYY] [--dry-run]\n"
           "       tavolin export [--expanded] [--raw] [OUT.csv]\n"
           "       tavolin history copy FROM TO\n"
           "       tavolin find TEXT [--expanded] [--show-ids] [--csv]\n";
    return 2;
}

// What a command takes besides the options it shares: argv[i] (and its value,
// moving i past it); false for an argument it does not know.
using OwnOption = std::function<bool(const std::string& arg, int& i)>;

// Reads argv from `first` on. --today DATE and --pdf DIR, which the headless
// driver and the import share, go to today and pdfDir; every other argument
// to own. False when an argument is not known or lacks its value.
bool readOptions(
    int argc, char** argv, int first, std::string& today, std::string& pdfDir, const OwnOption& own)
{
    for (int i = first; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg != "--today" && arg != "--pdf") {
            if (!own(arg, i))
                return false;
            continue;
        }
        if (i + 1 >= argc || (arg == "--today" && !tav::isDate(argv[i + 1])))
            return false;
        (arg == "--pdf" ? pdfDir : today) = argv[++i];
    }
    return true;
}

int importCommand(int argc, char** argv, const std::string& dataDir)
{
    tav::ImportOptions options;
    options.dataDir = dataDir;
    options.forms = tav::standardForms();
    std::string pdfDir;
    const bool known
        = readOptions(argc, argv, 2, options.today, pdfDir, [&options](const std::string& arg, int&) {
              if (arg == "--dry-run")
                  options.dryRun = true;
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

int exportCommand(int argc, char** argv, const std::string& dataDir)
{
    bool expanded = false;
    tav::ExportFields fields = tav::ExportFields::Guarded;
    std::string target;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--expanded")
            expanded = true;
        else if (arg == "--raw")
            fields = tav::ExportFields::Raw;
        else if (target.empty() && !arg.starts_with("--"))
            target = arg;
        else
            return usage();
    }
    tav::DiskFiles files;
    tav::SystemClock clock;
    tav::ProcessEnvironment environment;
    const tav::BatchPorts ports {files, clock, environment, dataDir, tav::openHistoryStore};
    return tav::runExport(expanded, fields, target, ports, std::cout, std::cerr);
}

// `tavolin find TEXT [--expanded] [--show-ids] [--csv]`.
int findCommand(int argc, char** argv, const std::string& dataDir)
{
    tav::FindOptions options;
    bool haveText = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--expanded")
            options.expanded = true;
        else if (arg == "--show-ids")
            options.showIds = true;
        else if (arg == "--csv")
            options.csv = true;
        else if (!haveText && !arg.starts_with("--")) {
            options.text = arg;
            haveText = true;
        } else
            return usage();
    }
    if (!haveText)
        return usage();
    tav::DiskFiles files;
    tav::SystemClock clock;
    tav::ProcessEnvironment environment;
    const tav::BatchPorts ports {files, clock, environment, dataDir, tav::openHistoryStore};
    return tav::runFind(options, ports, std::cout, std::cerr);
}

// `tavolin history copy FROM TO`.
int historyCommand(int argc, char** argv, const std::string& dataDir)
{
    if (argc != 5 || std::string(argv[2]) != "copy")
        return usage();
    tav::DiskFiles files;
    tav::SystemClock clock;
    tav::ProcessEnvironment environment;
    const tav::BatchPorts ports {files, clock, environment, dataDir, tav::openHistoryStore};
    return tav::runHistoryCopy(argv[3], argv[4], ports, std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "import")
        return importCommand(argc, argv, findDataDir(argv[0]));
    if (argc > 1 && std::string(argv[1]) == "find")
        return findCommand(argc, argv, findDataDir(argv[0]));
    if (argc > 1 && std::string(argv[1]) == "history")
        return historyCommand(argc, argv, findDataDir(argv[0]));
    if (argc > 1 && std::string(argv[1]) == "export")
        return exportCommand(argc, argv, findDataDir(argv[0]));
    tav::HeadlessOptions options;
    options.dataDir = findDataDir(argv[0]);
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
