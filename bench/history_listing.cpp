// Times the history report's screen listing over a large History file.
//
//   history_listing [RECORDS] [PATTERN...]
//
// Writes RECORDS (default 1,000,000) made-up evaluations to "History" in a new
// temporary folder, makes that folder the current directory and lists each
// PATTERN (default "A" and "G3L*E2U*") through the real HistoryReport form on
// the real disk files. For each listing it prints the time until the REPORT file
// was complete (when the viewer is shown) and the time including the viewer's
// load of REPORT into its text box.

#include "app/Program.h"
#include "app/ScreenPrintBasic.h"
#include "history/HistoryReport.h"
#include "primary/HistoryRecord.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace tav;
using Stopwatch = std::chrono::steady_clock;

double secondsBetween(Stopwatch::time_point from, Stopwatch::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// User plus system time of this process so far; steadier than the wall clock on a busy machine.
double cpuSeconds()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Does nothing but note when the viewer appears and how big REPORT was then.
class QuietUi : public Ui {
public:
    void beep() override { }
    void message(const std::string& text) override { std::fprintf(stderr, "message: %s\n", text.c_str()); }
    void formShown(Form& form) override
    {
        if (form.name() != "ScreenPrintBasic")
            return;
        viewerShown = Stopwatch::now();
        viewerShownCpu = cpuSeconds();
        struct stat info { };
        reportBytes = ::stat(TAVRoutines::ScreenReportFile, &info) == 0 ? info.st_size : -1;
    }
    void formClosed(Form&) override { }
    void programEnded() override { }
    bool fontAvailable(const std::string&) override { return true; }
    void status(const std::string&) override { }

    Stopwatch::time_point viewerShown;
    double viewerShownCpu = 0;
    long long reportBytes = -1;
};

class QuietPrinter : public Printer {
public:
    void setFont(const std::string&, int) override { }
    void print(int, const std::string&, bool) override { }
    void newPage() override { }
    bool endDocument() override { return true; }
};

class NoEnvironment : public Environment {
public:
    std::optional<std::string> get(const std::string&) override { return std::nullopt; }
};

// A code whose pairs each hold a letter and a digit, now and then a "*".
Profile madeUpProfile(std::mt19937& random)
{
    static const char pairs[4][2] = {{'C', 'G'}, {'L', 'S'}, {'E', 'I'}, {'P', 'U'}};
    Profile p;
    long bestLeft = 0;
    long bestRight = 0;
    for (const auto& pair : pairs) {
        const char letter = pair[random() % 2];
        const long strength = random() % 10 == 0 ? 0 : static_cast<long>(random() % 4 + 1);
        p.ClepCode += letter;
        p.ClepCode += strength == 0 ? '*' : static_cast<char>('0' + strength);
        if (letter == pair[0] && strength > bestLeft) {
            bestLeft = strength;
            p.GreatestLetter = std::string(1, letter);
        }
        if (letter == pair[1] && strength > bestRight) {
            bestRight = strength;
            p.SecondaryLetter = std::string(1, letter);
        }
    }
    p.GreatestStrength = bestLeft;
    p.SecondaryStrength = bestRight;
    p.DecisionMethod = static_cast<long>(random() % 4 + 1);
    p.StaminaLevel = static_cast<long>(random() % 4 + 1);
    return p;
}

void writeHistory(long count)
{
    static const std::vector<std::string> first = {"JOHN", "MARY", "PETER", "ANNA", "ROBERT", "LINDA",
        "JAMES", "SUSAN", "MICHAEL", "KAREN", "DAVID", "NANCY"};
    static const std::vector<std::string> last = {"DOE", "SMITH", "MILLER", "JOHNSON", "WILLIAMS", "BROWN",
        "GARCIA", "MARTINEZ", "ANDERSON", "THOMPSON", "WHITE"};
    static const std::vector<std::string> jobs
        = {"CLERK", "SALES MANAGER", "ACCOUNTANT", "DRIVER", "SOFTWARE ENGINEER", "NURSE",
            "WAREHOUSE SUPERVISOR", "RECEPTIONIST", "REGIONAL DIRECTOR OF OPERATIONS"};
    std::mt19937 random(20020315);
    std::ofstream out("History", std::ios::binary);
    std::string chunk;
    for (long i = 0; i < count; ++i) {
        char id[16];
        std::snprintf(id, sizeof id, "%09lu", static_cast<unsigned long>(random() % 1000000000UL));
        char date[16];
        std::snprintf(date, sizeof date, "%02u-%02u-%04u", static_cast<unsigned>(random() % 12 + 1),
            static_cast<unsigned>(random() % 28 + 1), static_cast<unsigned>(1996 + random() % 10));
        HistoryRecord record {id, madeUpProfile(random), date,
            first[random() % first.size()] + " " + last[random() % last.size()],
            jobs[random() % jobs.size()]};
        chunk += record.encode();
        if (chunk.size() > (1u << 20)) {
            out << chunk;
            chunk.clear();
        }
    }
    out << chunk;
}

void listPattern(Program& program, QuietUi& ui, const std::string& pattern, long records)
{
    auto& form = program.show<HistoryReport>();
    form.txtCLEP.setText(pattern);
    const auto start = Stopwatch::now();
    const double startCpu = cpuSeconds();
    form.cmdPrintRpt.click();
    const auto done = Stopwatch::now();
    const double doneCpu = cpuSeconds();

    auto* viewer = dynamic_cast<ScreenPrintBasic*>(program.findForm("ScreenPrintBasic"));
    const std::size_t shownBytes = viewer ? viewer->txtPrScr.text().size() : 0;
    const double listing = secondsBetween(start, ui.viewerShown);
    const double withViewer = secondsBetween(start, done);
    std::printf("pattern %-10s listing     %7.3f s (cpu %6.3f s) %9.0f records/s  REPORT %10lld bytes\n",
        pattern.c_str(), listing, ui.viewerShownCpu - startCpu, records / listing, ui.reportBytes);
    std::printf("%18s with viewer %7.3f s (cpu %6.3f s) %9.0f records/s  viewer text %zu bytes\n", "",
        withViewer, doneCpu - startCpu, records / withViewer, shownBytes);
    if (viewer)
        viewer->cmdExit.click();
    program.unload(form);
    program.collectGarbage();
}

} // namespace

int main(int argc, char** argv)
{
    const long records = argc > 1 ? std::atol(argv[1]) : 1000000;
    std::vector<std::string> patterns;
    for (int i = 2; i < argc; ++i)
        patterns.emplace_back(argv[i]);
    if (patterns.empty())
        patterns = {"A", "G3L*E2U*"};

    std::string folder = (std::filesystem::temp_directory_path() / "tav-history-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    if (::chdir(folder.c_str()) != 0) {
        std::perror("chdir");
        return 1;
    }

    auto start = Stopwatch::now();
    writeHistory(records);
    std::printf("History: %ld records, %ju bytes, written in %.3f s (%s)\n", records,
        static_cast<std::uintmax_t>(std::filesystem::file_size("History")),
        secondsBetween(start, Stopwatch::now()), folder.c_str());

    QuietUi ui;
    QuietPrinter printer;
    DiskFiles files;
    SystemClock clock;
    NoEnvironment environment;
    {
        Program program({ui, printer, files, clock, environment, "./"});
        for (const std::string& pattern : patterns)
            listPattern(program, ui, pattern, records);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
