/*
 * Scores how well a person's latest primary evaluation fits a job profile, from the command line.
 * It reads the job profile and looks the person up in the history named by the settings. It
 * returns 1 when either is missing and 2 when the history cannot be read. JSON is computed from
 * the two codes alone. For a report it starts a whole program around a batch UI, prints the fit
 * page inside a report run, and then either leaves the pages with the given PDF printer or copies
 * the screen viewer's lines to out as UTF-8.
 */
#include "app/FitCommand.h"

#include "app/ScreenPrintBasic.h"
#include "app/StandardForms.h"
#include "jobmatch/PersonJobFit.h"
#include "platform/Cp1252.h"
#include "platform/Files.h"
#include "platform/Printer.h"
#include "platform/Ui.h"
#include "printform/ReportRun.h"
#include "runtime/Program.h"

namespace tav {
int runFit(
    const FitOptions& options, const BatchPorts& ports, Printer* pdf, std::ostream& out, std::ostream& err)
{
    const std::optional<JobProfile> job = readJobProfile(ports.files, options.jobFile);
    if (!job) {
        err << "tavolin: there is no job profile in " << options.jobFile
            << " (score the job in the Job Match System first)\n";
        return 1;
    }
    // The identifier is converted to Windows-1252 where it can be and upper-cased, as stored; one
    // that cannot be converted is upper-cased as typed.
    const std::string id = upperCase(utf8ToCp1252Lossy(options.identifier).value_or(options.identifier));
    const std::unique_ptr<HistoryStore> store = openSettingsHistory(ports);
    std::string unreadable;
    const std::optional<HistoryRecord> person = latestPrimaryRecord(*store, id, unreadable);
    // The store's notice is printed before any failure below, so it is said even when the lookup
    // failed.
    tellNotice(*store, err);
    if (!unreadable.empty()) {
        err << "tavolin: " << unreadable << '\n';
        return 2;
    }
    if (!person) {
        err << "tavolin: no primary evaluation of " << options.identifier << " was found\n";
        return 1;
    }
    if (options.json) {
        out << fitJson(personJobFit(person->profile.ClepCode, job->profile.ClepCode)) << '\n';
        return 0;
    }

    // A program of its own loads the libraries and settings, as it does on start-up.
    BatchUi ui(err);
    // The screen report needs no printer.
    QuietPrinter screenOnly;
    Program program(Platform {ui, pdf ? *pdf : screenOnly, ports.files, ports.clock, ports.environment,
                        ports.dataDir, {}, ports.openHistory},
        standardForms());
    program.start();
    if (program.ended())
        return 2;
    TAVRoutines& tav = program.tav();
    // Without a PDF printer the run writes the screen report, and finishing it is expected to
    // leave the ScreenPrintBasic viewer active, which is checked and read back below.
    ReportRun run(tav, pdf ? ReportOutput::Printer : ReportOutput::Screen, tav.SecondLibraryFile, "Fit");
    run.setPerson(person->PersonId, person->PersonName);
    printFitPage(tav, *person, *job);
    if (!run.finish())
        return 2;
    if (!pdf) {
        auto* viewer = dynamic_cast<ScreenPrintBasic*>(program.activeForm());
        if (!viewer)
            return 2;
        out << cp1252ToUtf8(viewer->txtPrScr.lines().text());
    }
    return 0;
}

} // namespace tav
