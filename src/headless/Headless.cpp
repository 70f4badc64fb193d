#include "headless/Headless.h"

#include "app/Program.h"
#include "headless/ScriptDriver.h"
#include "headless/Transcript.h"
#include "platform/Clock.h"
#include "platform/Files.h"

#include <fstream>
#include <iostream>

namespace tav {

int runHeadless(const HeadlessOptions& options, Printer* pdf)
{
    std::ifstream file;
    std::istream* script = &std::cin;
    if (options.script != "-") {
        file.open(options.script);
        if (!file) {
            std::cerr << "tavolin: cannot read the script " << options.script << '\n';
            return 2;
        }
        script = &file;
    }

    TranscriptUi ui(std::cout);
    ui.setFontsMissing(options.fontsMissing);
    TranscriptPrinter printer(std::cout, pdf);
    DiskFiles files;
    SystemClock clock;
    if (!options.today.empty())
        clock.fixDate(options.today);
    ProcessEnvironment environment;

    Program program({ui, printer, files, clock, environment, options.dataDir});
    program.start();
    program.collectGarbage();
    int status = runScript(program, clock, *script, std::cout, std::cerr);
    std::cout.flush();
    return status;
}

} // namespace tav
