/*
 * Runs the program against a command script without a window, with a transcript UI and printer
 * writing to standard output, while it holds the data folder's lock. The exit status is 1 when
 * another instance holds the folder, 2 when the script cannot be read, when a script line fails or
 * when a print job could not be delivered, and 0 otherwise.
 */
#include "headless/Headless.h"

#include "app/StandardForms.h"
#include "headless/ScriptDriver.h"
#include "headless/Transcript.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "runtime/Program.h"
#include "store/HistoryStores.h"

#include <fstream>
#include <iostream>

namespace tav {

int runHeadless(const HeadlessOptions& options, Printer* tee, const Program** running)
{
    TranscriptUi ui(std::cout);
    DiskFiles files;
    // Held until the driver is done: one instance per data folder.
    const std::unique_ptr<FolderLock> folder = files.lockFolder(FolderLockFile);
    // The refusal goes to the transcript as the program would show it, before any script is
    // opened.
    if (!folder) {
        ui.message(AlreadyOpenMessage);
        ui.programEnded();
        std::cout.flush();
        return 1;
    }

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

    ui.setFontsMissing(options.fontsMissing);
    TranscriptPrinter printer(std::cout, tee);
    SystemClock clock;
    // A fixed date makes date-dependent output repeatable.
    if (!options.today.empty())
        clock.fixDate(options.today);
    ProcessEnvironment environment;

    Program program(
        {ui, printer, files, clock, environment, options.dataDir, {}, openHistoryStore}, standardForms());
    // Set before start so that tee can follow the settings from the first print job; the early
    // returns above leave it untouched.
    if (running)
        *running = &program;
    program.start();
    program.collectGarbage();
    int status = runScript(program, clock, *script, std::cout, std::cerr);
    // A report that did not reach its PDF or printer is no success, though
    // the script ran to its end.
    if (status == 0 && printer.failedJobs() > 0) {
        std::cerr << "tavolin: " << printer.failedJobs()
                  << (printer.failedJobs() == 1 ? " print job" : " print jobs")
                  << " could not be delivered\n";
        status = 2;
    }
    std::cout.flush();
    // Cleared while the program still exists, since it is destroyed on return.
    if (running)
        *running = nullptr;
    return status;
}

} // namespace tav
