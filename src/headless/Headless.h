#pragma once

#include <string>
#include <vector>

namespace tav {

class Printer;
class Program;

struct HeadlessOptions {
    std::string script; // a path, or "-" for standard input
    std::string today; // mm-dd-yyyy, or empty for the system date
    bool fontsMissing = false; // act as if no report font were installed
    std::string dataDir; // the program's data folder, ending in "/"
};

// Runs the forms from the title page on without a window; the transcript goes
// to standard output. tee, when given, receives every print job as well;
// running, when given, points at the program while it runs (so that tee can
// follow its settings) and at nothing once it is gone. Returns the process
// exit status.
int runHeadless(const HeadlessOptions& options, Printer* tee, const Program** running = nullptr);

} // namespace tav
