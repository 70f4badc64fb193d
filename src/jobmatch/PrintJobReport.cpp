/*
 * The print form for the job match report, built from the job profile file. activate() has two
 * paths. If a person has been handed over by MatchPerson, it prints that person's fit page.
 * Otherwise it reloads the job into the title, chart and options, and enables matching only when a
 * job was read. print() writes the chart and both job pages through one report run and settles the
 * received invitation once printed; printFit() writes the single fit page from the second library.
 * m_matched carries the person from matchPerson() to the next activate(), which uses it once.
 */
#include "jobmatch/PrintJobReport.h"

#include "jobmatch/JobMatch.h"
#include "jobmatch/JobProfile.h"
#include "jobmatch/JobReport.h"
#include "jobmatch/MatchPerson.h"
#include "jobmatch/PersonJobFit.h"
#include "platform/Files.h"
#include "printform/PrintFrame.h"
#include "printform/ResponseButtons.h"
#include "questionnaire/CodeReading.h"
#include "records/HistoryRecord.h"
#include "runtime/Program.h"

#include <utility>

namespace tav {
PrintJobReport::PrintJobReport(Program& program)
    : Form(program, "PrintJobReport", "TAV  Print Job Match Report")
    , output(*this, OutputChoices::ScreenOrReverse, "Label24")
{
    lblPrintAnother.setVisible(false);
    // Opening MatchPerson over this form makes it that form's owner, which is how match() finds
    // this form to hand the person back.
    cmdMatchPerson.onClick = [this] { this->program().showOver<MatchPerson>(this); };
    const PrintButtons buttons {cmdPrintReports, cmdBack, cmdMenu};
    wirePrintButtons(*this, output, buttons,
        {.print = [this] { print(); },
            .back =
                [this] {
                    lblPrintAnother.setVisible(false);
                    backToResponseForm<JobMatch>(*this, WorkingRecordFile);
                },
            .leaving = [this] { lblPrintAnother.setVisible(false); }});

    using namespace layout;
    setLayout(column({row({item(Label25), item(Label1), stretch()}),
        row({column({item(*output.chkReverseOrder), item(*output.lblReverseOrder), item(output.chkPrScr),
                 item(chart.chkProfileChart), stretch()}),
            layout::chart(chart.picProfileChart)}),
        row({item(lblPrintAnother), stretch(), item(cmdMatchPerson)}), buttons.layout()}));
}

void PrintJobReport::activate()
{
    Program& p = program();
    // Back from "Match a Person...": the page goes where the options, as
    // the operator left them, say.
    if (m_matched) {
        // exchange empties m_matched before printing, so the next activation reloads the job
        // instead of printing the same fit again.
        const HistoryRecord person = *std::exchange(m_matched, std::nullopt);
        printFit(person);
        return;
    }
    // The fit path returns before this point, so the job, chart and output options are reset only
    // on a fresh activation.
    p.tav().CloseAllFiles();
    const std::optional<JobProfile> job = readJobProfile(p.files());
    Label1.setCaption(job ? job->JobTitle : "");
    cmdMatchPerson.setEnabled(job.has_value());
    chart.show(job ? std::vector {charted(job->profile)} : std::vector<ChartedProfile> {});
    // Reverse order is checked again on every fresh activation, whatever was chosen last time.
    output.chkReverseOrder->setChecked(true);
    output.reset();
    setFocus(cmdPrintReports);
}

void PrintJobReport::print()
{
    Program& p = program();
    TAVRoutines& tav = p.tav();
    // readToPrint takes care of reporting a missing or incomplete file; print() only stops when
    // nothing comes back.
    const std::optional<JobProfile> job = readToPrint(*this, cmdPrintReports, JobProfileFile,
        "The job profile JOB.DAT is missing or incomplete, so there is nothing to print.  "
        "Please go back to the job match form and score the job again.",
        [](const std::string& content) { return JobProfile::read(content); });
    if (!job)
        return;
    // The job report reads the primary library, while the fit page uses the second one.
    ReportRun run(tav, output, tav.PrimaryLibraryFile, "Job");
    run.setSubject(job->JobTitle);
    tav.setFontSize(10);
    const std::string today = p.clock().today();
    // One date, taken once, heads the chart page and both job pages.
    chart.printReport(
        tav, output.reverse(), {charted(job->profile)}, [&] { printJobPageHeading(tav, "Chart", today); },
        [&] { printJobReport(tav, *job, output.reverse(), today); });
    showPrinted(run, cmdPrintReports, [this, &run] {
        settleOncePrinted(program(), run, receivedKey);
        lblPrintAnother.setVisible(true);
        setFocus(cmdBack);
    });
}

void PrintJobReport::printFit(const HistoryRecord& person)
{
    Program& p = program();
    TAVRoutines& tav = p.tav();
    const std::optional<JobProfile> job = readJobProfile(p.files());
    // The job also needs a valid profile code, because the fit page scores it pair by pair.
    if (!job || !isProfileCode(job->profile.ClepCode)) {
        p.ui().message("The job profile JOB.DAT is missing or incomplete, so there is no job to match.  "
                       "Please go back to the job match form and score the job again.");
        return;
    }
    ReportRun run(tav, output, tav.SecondLibraryFile, "Fit");
    run.setPerson(person.PersonId, person.PersonName);
    printFitPage(tav, person, *job);
    // The focus returns to Match a Person only when the run finishes, ready for another person.
    if (run.finish())
        setFocus(cmdMatchPerson);
}

} // namespace tav
