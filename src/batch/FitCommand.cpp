#include "batch/FitCommand.h"

#include "codec/Cp1252.h"
#include "jobmatch/PersonJobFit.h"
#include "platform/Files.h"
#include "printform/ReportRun.h"
#include "questionnaire/CodeReading.h"
#include "report/Printer.h"
#include "runtime/StartUp.h"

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
    // A code scoring never writes would be scored as a centre or as nothing,
    // and the page would read as a fit.
    if (!isProfileCode(job->profile.ClepCode)) {
        err << "tavolin: the job profile in " << options.jobFile << " holds no profile code (\""
            << cp1252ToUtf8(job->profile.ClepCode) << "\"); score the job again in the Job Match System\n";
        return 1;
    }
    const std::string id = upperCase(utf8ToCp1252Lossy(options.identifier).value_or(options.identifier));
    const std::unique_ptr<HistoryStore> store = openSettingsHistory(ports);
    std::string unreadable;
    const std::optional<HistoryRecord> person = latestPrimaryRecord(*store, id, unreadable);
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

    // The page needs what every run reads as it starts: the libraries and
    // the texts of its heading and foot.
    std::string failure;
    const std::optional<StartUp> start = readStartUp(ports.files, ports.environment, ports.dataDir, failure);
    if (!start) {
        err << "tavolin: " << cp1252ToUtf8(failure) << '\n';
        return 2;
    }
    BatchUi ui(err);
    // The screen report needs no printer, and is read back from its file
    // rather than shown.
    QuietPrinter screenOnly;
    TAVRoutines tav(ReportPorts {ports.files, pdf ? *pdf : screenOnly, ports.clock, ui, [] {}});
    start->applyTo(tav);
    {
        ReportRun run(tav, pdf ? ReportOutput::Printer : ReportOutput::Screen, tav.SecondLibraryFile, "Fit");
        run.setPerson(person->PersonId, person->PersonName);
        printFitPage(tav, *person, *job);
        if (!run.finish())
            return 2;
    }
    // A screen report that could not be written was said: a page left by an
    // earlier run must not stand in for it.
    if (!pdf && ui.said())
        return 2;
    if (!pdf) {
        const std::optional<std::string> page = ports.files.read(TAVRoutines::ScreenReportFile);
        ports.files.remove(TAVRoutines::ScreenReportFile);
        if (!page)
            return 2;
        out << cp1252ToUtf8(*page);
    }
    return 0;
}

} // namespace tav
