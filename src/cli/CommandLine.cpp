#include "cli/CommandLine.h"

#include "batch/BatchCommands.h"
#include "batch/Erasures.h"
#include "batch/HistoryCopy.h"
#include "find/FindCommand.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "store/HistoryStores.h"

#include <filesystem>
#include <iostream>
#include <unistd.h>

namespace tav {
namespace {

    namespace fs = std::filesystem;

    // `tavolin export [--person IDENTIFIER | --expanded] [--raw] [--no-bom] [OUT.csv]`, or with
    // `--xlsx OUT.xlsx` in place of the CSV's options and file.
    int exportCommand(int argc, char** argv, const BatchPorts& ports)
    {
        bool expanded = false;
        ExportFormat format;
        bool csvOption = false;
        std::string target;
        std::optional<std::string> person;
        for (int i = 2; i < argc; ++i) {
            const std::string arg = argv[i];
            if (arg == "--expanded") {
                expanded = true;
            } else if (arg == "--raw") {
                format.fields = ExportFields::Raw;
                csvOption = true;
            } else if (arg == "--no-bom") {
                format.byteOrderMark = false;
                csvOption = true;
            } else if (arg == "--xlsx" && i + 1 < argc && *argv[i + 1] && target.empty()) {
                format.kind = ExportKind::Xlsx;
                target = argv[++i];
            } else if (arg == "--person" && i + 1 < argc && !person) {
                person = argv[++i];
            } else if (target.empty() && !arg.starts_with("--")) {
                target = arg;
            } else {
                return usage();
            }
        }
        if (format.kind == ExportKind::Xlsx && csvOption)
            return usage();
        if (person)
            return expanded ? usage() : runPersonExport(*person, format, target, ports, std::cout, std::cerr);
        return runExport(expanded, format, target, ports, std::cout, std::cerr);
    }

    // `tavolin erase IDENTIFIER | --before YYYY-MM-DD [--dry-run] [--yes]
    // [--keep-pdfs] [--store STORE]`, asking on the terminal unless --yes.
    int eraseCommand(int argc, char** argv, const BatchPorts& ports)
    {
        EraseOptions options;
        for (int i = 2; i < argc; ++i) {
            const std::string arg = argv[i];
            if (arg == "--dry-run")
                options.dryRun = true;
            else if (arg == "--yes")
                options.yes = true;
            else if (arg == "--keep-pdfs")
                options.keepPdfs = true;
            else if ((arg == "--before" || arg == "--store") && i + 1 < argc)
                (arg == "--before" ? options.before : options.store) = argv[++i];
            else if (options.identifier.empty() && !arg.starts_with("--") && !arg.empty())
                options.identifier = arg;
            else
                return usage();
        }
        const auto confirm = [](const std::string& question) -> std::optional<bool> {
            if (::isatty(STDIN_FILENO) != 1)
                return std::nullopt;
            std::cout << question << std::flush;
            std::string answer;
            if (!std::getline(std::cin, answer))
                return false;
            return answer == "y" || answer == "Y" || answer == "yes" || answer == "YES" || answer == "Yes";
        };
        return runErase(options, ports, std::cout, std::cerr, confirm);
    }

    // `tavolin find TEXT [--expanded] [--show-ids] [--csv [--no-bom] | --xlsx OUT.xlsx]`.
    int findCommand(int argc, char** argv, const BatchPorts& ports)
    {
        FindOptions options;
        bool haveText = false;
        for (int i = 2; i < argc; ++i) {
            const std::string arg = argv[i];
            if (arg == "--expanded")
                options.expanded = true;
            else if (arg == "--show-ids")
                options.showIds = true;
            else if (arg == "--csv")
                options.csv = true;
            else if (arg == "--no-bom")
                options.byteOrderMark = false;
            else if (arg == "--xlsx" && i + 1 < argc && *argv[i + 1] && options.xlsx.empty())
                options.xlsx = argv[++i];
            else if (!haveText && !arg.starts_with("--")) {
                options.text = arg;
                haveText = true;
            } else
                return usage();
        }
        if (!haveText || (options.csv && !options.xlsx.empty()) || (!options.byteOrderMark && !options.csv))
            return usage();
        return runFind(options, ports, std::cout, std::cerr);
    }

    // `tavolin history copy FROM TO`.
    int historyCommand(int argc, char** argv, const BatchPorts& ports)
    {
        if (argc != 5 || std::string(argv[2]) != "copy")
            return usage();
        return runHistoryCopy(argv[3], argv[4], ports, std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1);
    }

} // namespace

std::string findDataDir(const std::string& self, const std::string& configured)
{
    std::error_code error;
    const fs::path program(self);
    const fs::path beside = program.parent_path() / "share" / "tavolin";
    if (fs::exists(beside / "Tavolin1.lib", error))
        return beside.string() + "/";
    // PREFIX/bin/tavolin, or PREFIX/libexec/tavolin/tavolin-desktop.
    fs::path prefix = program.parent_path();
    for (int up = 0; up < 2 && prefix.has_relative_path(); ++up) {
        prefix = prefix.parent_path();
        const fs::path installed = prefix / "share" / "tavolin";
        if (fs::exists(installed / "Tavolin1.lib", error))
            return installed.string() + "/";
    }
    return configured + "/";
}

std::string runningProgram(const char* argv0)
{
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error)
        self = fs::absolute(argv0, error);
    return self.string();
}

int usage()
{
    std::cerr
        << "usage: tavolin [--own-folder]\n"
           "       tavolin --version\n"
           "       tavolin --headless SCRIPT [--today MM-DD-YYYY] [--pdf DIR | --print] [--no-report-font]\n"
           "       tavolin import SHEETS.csv [--verify SECOND.csv] [--pdf DIR] [--today MM-DD-YYYY] "
           "[--dry-run]\n"
           "       tavolin export [--expanded] [--raw] [--no-bom] [OUT.csv]\n"
           "       tavolin export [--expanded] --xlsx OUT.xlsx\n"
           "       tavolin export --person IDENTIFIER [--raw] [--no-bom] [OUT.csv]\n"
           "       tavolin export --person IDENTIFIER --xlsx OUT.xlsx\n"
           "       tavolin erase IDENTIFIER [--dry-run] [--yes] [--keep-pdfs] [--store STORE]\n"
           "       tavolin erase --before YYYY-MM-DD [--dry-run] [--yes] [--store STORE]\n"
           "       tavolin history copy FROM TO\n"
           "       tavolin find TEXT [--expanded] [--show-ids] [--csv [--no-bom] | --xlsx OUT.xlsx]\n"
           "       tavolin fit IDENTIFIER [--job FILE] [--pdf DIR] [--json] [--today MM-DD-YYYY]\n";
    return 2;
}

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
        if (i + 1 >= argc || (arg == "--today" && !isDate(argv[i + 1])))
            return false;
        (arg == "--pdf" ? pdfDir : today) = argv[++i];
    }
    return true;
}

std::optional<int> runHistoryCommand(int argc, char** argv, const std::function<std::string()>& dataDir)
{
    using Command = int (*)(int, char**, const BatchPorts&);
    const std::string name = argc > 1 ? argv[1] : "";
    const Command command = name == "export" ? exportCommand
        : name == "find"                     ? findCommand
        : name == "erase"                    ? eraseCommand
        : name == "history"                  ? historyCommand
                                             : nullptr;
    if (!command)
        return std::nullopt;
    DiskFiles files;
    SystemClock clock;
    ProcessEnvironment environment;
    const BatchPorts ports {files, clock, environment, dataDir(), openHistoryStore};
    return command(argc, argv, ports);
}

} // namespace tav
