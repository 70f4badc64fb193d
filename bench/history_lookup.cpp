// One identifier lookup of the primary response form over ./History.
//
//   history_lookup ID
//
// Types the nine characters into the real EMSResponse form on the real disk
// files, which looks the person up as the operator's typing does (the last
// record of the identifier wins), and prints the name it found.

#include "BenchPorts.h"
#include "primary/EMSResponse.h"

int main(int argc, char** argv)
{
    using namespace tav;
    using namespace tav::bench;
    if (argc != 2) {
        std::fprintf(stderr, "usage: history_lookup ID\n");
        return 2;
    }
    QuietUi ui;
    QuietPrinter printer;
    DiskFiles files;
    SystemClock clock;
    NoEnvironment environment;
    Program program({ui, printer, files, clock, environment, "./"}, standardForms());
    auto& form = program.show<EMSResponse>();
    const auto start = Stopwatch::now();
    form.txtSSN.setText(argv[1]);
    const double seconds = secondsBetween(start, Stopwatch::now());
    const std::string& name = form.txtName1.text();
    std::printf("%s  (%.3f s)\n", name.empty() ? "not found" : name.c_str(), seconds);
    return 0;
}
