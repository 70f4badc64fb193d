/*
 * Reads the command line of each subcommand that can run without the window system into its
 * options, then hands those options with a BatchPorts to the matching run function. The
 * Subcommands table is the one list of subcommands: runCommand looks up argv[1] in it to dispatch,
 * and usage prints its lines, so a new subcommand needs only a new entry. Each entry's run gives
 * an exit status, or nullopt when the call must print a PDF and so belongs to the desktop part;
 * only import and fit can give nullopt. The ports, the clock and the data folder are built only
 * once a name matches, for that one call.
 */
#include "cli/CommandLine.h"

#include "batch/BatchCommands.h"
#include "batch/Erasures.h"
#include "batch/FindCommand.h"
#include "batch/FitCommand.h"
#include "batch/HistoryCopy.h"
#include "batch/InviteCommand.h"
#include "codec/Cp1252.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "serve/ServeCommand.h"
#include "store/HistoryStores.h"

#include <filesystem>
#include <iostream>
#include <unistd.h>
#include <vector>

namespace tav {
namespace {

    namespace fs = std::filesystem;

    // `tavolin export [--person IDENTIFIER | --expanded] [--raw] [--no-bom] [OUT.csv]`, or with
    // `--xlsx OUT.xlsx` in place of the CSV's options and file.
    int exportCommand(int argc, char** argv, const BatchPorts& ports)
    {
        // --expanded applies only to the whole-store export; with --person it is refused below.
        bool expanded = false;
        ExportFormat format;
        // Set by any CSV-only option, so that --xlsx with --raw or --no-bom is refused after the
        // loop in either order: `export --xlsx a.xlsx --raw` and `export --raw --xlsx a.xlsx` both
        // end in usage.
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
                // Reached only when --xlsx has a non-empty value and no target is named yet, so
                // `export out.csv --xlsx a.xlsx`, a second --xlsx, or --xlsx as the last argument
                // all fall through to usage.
                format.kind = ExportKind::Xlsx;
                target = argv[++i];
            } else if (arg == "--person" && i + 1 < argc && !person) {
                // A second --person, or one with no value after it, falls through to usage.
                person = argv[++i];
            } else if (target.empty() && !arg.starts_with("--")) {
                target = arg;
            } else {
                return usage();
            }
        }
        if (format.kind == ExportKind::Xlsx && csvOption)
            return usage();
        // A person's export has no expanded form, so --expanded with --person is a usage error;
        // without --person the flag goes to runExport.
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
            // A repeated --before or --store keeps the last value given.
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
        // Asks one question and reads one line: nullopt when standard input is not a terminal, so
        // nothing is read from a pipe; false at end of input; true only for y, Y, yes, YES or Yes
        // exactly, so an empty line or an answer with spaces is a no.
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
        // Kept apart from the text because an empty argument is accepted as the text: `find ""`
        // sets haveText while options.text stays empty.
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
        // The text is required, --csv and --xlsx exclude each other, and --no-bom is taken only
        // with --csv: `find smith --no-bom` and `find smith --csv --xlsx a.xlsx` are both usage
        // errors.
        if (!haveText || (options.csv && !options.xlsx.empty()) || (!options.byteOrderMark && !options.csv))
            return usage();
        return runFind(options, ports, std::cout, std::cerr);
    }

    // `tavolin invite IDENTIFIER --form FORM [--name NAME] [--job TITLE]`;
    // names and titles are typed in the terminal's UTF-8 and kept, as the
    // forms keep them, in capitals.
    int inviteCommand(int argc, char** argv, const BatchPorts& ports)
    {
        InviteOptions options;
        bool haveForm = false;
        for (int i = 2; i < argc; ++i) {
            const std::string arg = argv[i];
            if (arg == "--form" && i + 1 < argc) {
                // An unknown form name is a usage error rather than a default form.
                const auto form = invitedFormNamed(argv[++i]);
                if (!form)
                    return usage();
                options.form = *form;
                haveForm = true;
            } else if ((arg == "--name" || arg == "--job") && i + 1 < argc) {
                // Malformed UTF-8 gives nullopt and so stores an empty name or title; a
                // well-formed character outside Windows-1252 becomes '?'. The result is then put
                // in capitals: `émile` becomes the bytes C9 4D 49 4C 45.
                const auto text = utf8ToCp1252Lossy(argv[++i]);
                (arg == "--name" ? options.name : options.job) = upperCase(text.value_or(""));
            } else if (options.identifier.empty() && !arg.starts_with("--") && !arg.empty())
                options.identifier = arg;
            else
                return usage();
        }
        // A form is always required; the identifier may be left out only for the job form.
        if (!haveForm || (options.identifier.empty() && options.form != InvitedForm::Job))
            return usage();
        return runInvite(options, ports, std::cout, std::cerr);
    }

    // `tavolin serve [--listen ADDRESS:PORT]`, in the foreground until
    // SIGTERM or SIGINT.
    int serveCommand(int argc, char** argv, const BatchPorts& ports)
    {
        ServeOptions options;
        for (int i = 2; i < argc; ++i) {
            if (std::string(argv[i]) == "--listen" && i + 1 < argc)
                options.listen = argv[++i];
            else
                return usage();
        }
        return runServe(options, ports, std::cout, std::cerr);
    }

    // `tavolin history copy FROM TO`, `tavolin history init FOLDER`.
    int historyCommand(int argc, char** argv, const BatchPorts& ports)
    {
        // argc 4 is `tavolin history init FOLDER`; any other call that is not `copy` with exactly
        // argc 5 is a usage error.
        if (argc == 4 && std::string(argv[2]) == "init")
            return runHistoryInit(argv[3], ports, std::cout, std::cerr);
        if (argc != 5 || std::string(argv[2]) != "copy")
            return usage();
        return runHistoryCopy(argv[3], argv[4], ports, std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1);
    }

    // The import's reports without --pdf are only stored, so it runs here;
    // with PDFs it is the desktop part's.
    std::optional<int> importHere(int argc, char** argv, const BatchPorts& ports, SystemClock&)
    {
        std::optional<ImportCall> call = readImportCall(argc, argv);
        // Arguments that are not the import's give the usage status without running anything.
        if (!call)
            return usage();
        // The date is checked before the PDF test, so a call with --pdf and a bad --today ends
        // here with status 2 instead of starting the desktop part.
        if (const auto refused = refuseDate(call->options.today))
            return refused;
        // Only a real run with --pdf needs the window system; a dry run with --pdf stays here, as
        // does any run without --pdf.
        if (!call->pdfDir.empty() && !call->options.dryRun)
            return std::nullopt;
        call->options.dataDir = ports.dataDir;
        return runImport(call->options, ports, nullptr, std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1);
    }

    // The fit page as text or JSON runs here; as a PDF in the desktop part.
    std::optional<int> fitHere(int argc, char** argv, const BatchPorts& ports, SystemClock& clock)
    {
        const std::optional<FitCall> call = readFitCall(argc, argv);
        if (!call)
            return usage();
        if (const auto refused = refuseDate(call->today))
            return refused;
        // With both --json and --pdf the call runs here; --pdf alone goes to the desktop part.
        if (!call->pdfDir.empty() && !call->options.json)
            return std::nullopt;
        // A given --today fixes the clock's date before runFit; without it the clock is left as it
        // is. This clock is the object runCommand built the ports from.
        if (!call->today.empty())
            clock.fixDate(call->today);
        return runFit(call->options, ports, nullptr, std::cout, std::cerr);
    }

    // Adapts a command that needs no clock to the table's signature; it always returns a status,
    // so these subcommands never go to the desktop part.
    template <int (*command)(int, char**, const BatchPorts&)>
    std::optional<int> here(int argc, char** argv, const BatchPorts& ports, SystemClock&)
    {
        return command(argc, argv, ports);
    }

    // Every subcommand, with its usage lines. Each runs here, without the
    // window system, unless it prints through it (a PDF): then it gives
    // nullopt, and the desktop part runs it.
    struct Subcommand {
        const char* name;
        std::vector<const char*> usage;
        // The status, or nullopt when the desktop part must run the call; the clock comes apart
        // from the ports so a runner can fix its date.
        std::optional<int> (*run)(int argc, char** argv, const BatchPorts& ports, SystemClock& clock);
    };
    // usage prints the entries in this order, and runCommand runs the first whose name equals
    // argv[1].
    const Subcommand Subcommands[] = {
        {"import",
            {"import SHEETS.csv [--verify SECOND.csv] [--pdf DIR] [--today MM-DD-YYYY] [--dry-run]",
                "import --received [--pdf DIR] [--today MM-DD-YYYY] [--dry-run]"},
            importHere},
        {"export",
            {"export [--expanded] [--raw] [--no-bom] [OUT.csv]", "export [--expanded] --xlsx OUT.xlsx",
                "export --person IDENTIFIER [--raw] [--no-bom] [OUT.csv]",
                "export --person IDENTIFIER --xlsx OUT.xlsx"},
            here<exportCommand>},
        {"erase",
            {"erase IDENTIFIER [--dry-run] [--yes] [--keep-pdfs] [--store STORE]",
                "erase --before YYYY-MM-DD [--dry-run] [--yes] [--store STORE]"},
            here<eraseCommand>},
        {"history", {"history copy FROM TO", "history init FOLDER"}, here<historyCommand>},
        {"invite",
            {"invite IDENTIFIER --form primary|expanded|stress|operational|job [--name NAME] [--job TITLE]"},
            here<inviteCommand>},
        {"serve", {"serve [--listen ADDRESS:PORT]"}, here<serveCommand>},
        {"find", {"find TEXT [--expanded] [--show-ids] [--csv [--no-bom] | --xlsx OUT.xlsx]"},
            here<findCommand>},
        {"fit", {"fit IDENTIFIER [--job FILE] [--pdf DIR] [--json] [--today MM-DD-YYYY]"}, fitHere},
    };

} // namespace

// Tries share/tavolin beside the program, then share/tavolin one and two folders above it, taking
// the first that holds Tavolin1.lib. For /usr/bin/tavolin that is /usr/bin/share/tavolin,
// /usr/share/tavolin, /share/tavolin; for /usr/libexec/tavolin/tavolin-desktop the second step up
// reaches /usr/share/tavolin.
std::string findDataDir(const std::string& self, const std::string& configured)
{
    // With an error code, a path that cannot be checked counts as missing instead of throwing.
    std::error_code error;
    const fs::path program(self);
    const fs::path beside = program.parent_path() / "share" / "tavolin";
    if (fs::exists(beside / "Tavolin1.lib", error))
        return beside.string() + "/";
    // PREFIX/bin/tavolin, or PREFIX/libexec/tavolin/tavolin-desktop.
    fs::path prefix = program.parent_path();
    // has_relative_path stops the climb at the root, so the loop never runs past /.
    for (int up = 0; up < 2 && prefix.has_relative_path(); ++up) {
        prefix = prefix.parent_path();
        const fs::path installed = prefix / "share" / "tavolin";
        if (fs::exists(installed / "Tavolin1.lib", error))
            return installed.string() + "/";
    }
    // The configured folder gets "/" appended even when it already ends with one.
    return configured + "/";
}

std::string runningProgram(const char* argv0)
{
    std::error_code error;
    // /proc/self/exe names the running file; where it cannot be read, argv0 is made absolute
    // against the current folder, and if that fails too the result is an empty string.
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error)
        self = fs::absolute(argv0, error);
    return self.string();
}

int usage()
{
    std::cerr << "usage: tavolin [--own-folder]\n"
                 "       tavolin --version\n"
                 "       tavolin --headless SCRIPT [--today MM-DD-YYYY] [--pdf DIR | --print] "
                 "[--no-report-font]\n";
    // The subcommands' lines come from the same table runCommand dispatches on, so usage lists
    // every subcommand it knows.
    for (const Subcommand& command : Subcommands)
        for (const char* line : command.usage)
            std::cerr << "       tavolin " << line << '\n';
    return 2;
}

bool readOptions(
    int argc, char** argv, int first, std::string& today, std::string& pdfDir, const OwnOption& own)
{
    for (int i = first; i < argc; ++i) {
        const std::string arg = argv[i];
        // Anything but --today or --pdf goes to own, which may consume a value by advancing i; the
        // loop then moves past it.
        if (arg != "--today" && arg != "--pdf") {
            if (!own(arg, i))
                return false;
            continue;
        }
        // A missing or empty value after --today or --pdf fails the whole read; a repeated one
        // keeps the last value.
        if (i + 1 >= argc || !*argv[i + 1])
            return false;
        (arg == "--pdf" ? pdfDir : today) = argv[++i];
    }
    return true;
}

std::optional<int> refuseDate(const std::string& today)
{
    // An empty date means no --today was given, which is never refused.
    if (today.empty() || isDate(today))
        return std::nullopt;
    std::cerr << "tavolin: --today " << notADate(today) << '\n';
    return 2;
}

std::optional<ImportCall> readImportCall(int argc, char** argv)
{
    ImportCall call;
    ImportOptions& options = call.options;
    const bool known
        = readOptions(argc, argv, 2, options.today, call.pdfDir, [&](const std::string& arg, int& i) {
              // --verify is taken once; a second one is not known and fails the read.
              if (arg == "--dry-run")
                  options.dryRun = true;
              else if (arg == "--received")
                  options.received = true;
              else if (arg == "--verify" && i + 1 < argc && options.verify.empty())
                  options.verify = argv[++i];
              else if (options.sheets.empty() && !arg.starts_with("--"))
                  options.sheets = arg;
              else
                  return false;
              return true;
          });
    // Exactly one of a sheets file and --received is required: sheets.empty() == !received holds
    // when both are missing (true == true) or both are given (false == false). --verify is refused
    // with --received.
    if (!known || options.sheets.empty() == !options.received
        || (options.received && !options.verify.empty()))
        return std::nullopt;
    return call;
}

std::optional<FitCall> readFitCall(int argc, char** argv)
{
    FitCall call;
    FitOptions& options = call.options;
    const bool known
        = readOptions(argc, argv, 2, call.today, call.pdfDir, [&](const std::string& arg, int& i) {
              // A repeated --job keeps the last file; the identifier is the first non-empty
              // argument that is not an option.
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
        return std::nullopt;
    return call;
}

std::optional<int> runCommand(int argc, char** argv, const std::function<std::string()>& dataDir)
{
    // With no subcommand word the name is empty and matches no entry, giving nullopt.
    const std::string name = argc > 1 ? argv[1] : "";
    for (const Subcommand& command : Subcommands) {
        if (name != command.name)
            continue;
        DiskFiles files;
        SystemClock clock;
        ProcessEnvironment environment;
        // dataDir is called only here, so the data folder is looked up only for a known
        // subcommand.
        const BatchPorts ports {files, clock, environment, dataDir(), openHistoryStore};
        return command.run(argc, argv, ports, clock);
    }
    return std::nullopt;
}

} // namespace tav
