/*
 * The print form for the standard report works from the working record that the response form
 * stored. activate shows that record's identifier, name and chart. print reads the record again
 * through readToPrint, picks the page order from the options, and prints the chart and then the
 * report. Back returns to the response form, to the place set by returnTo.
 */
#include "primary/PrintBasicReports.h"

#include "platform/Files.h"
#include "platform/Ui.h"
#include "primary/EMSResponse.h"
#include "primary/StandardReport.h"
#include "printform/PrintFrame.h"
#include "questionnaire/Messages.h"
#include "report/Printer.h"
#include "runtime/Program.h"

namespace tav {

PrintBasicReports::PrintBasicReports(Program& program)
    : Form(program, "PrintBasicReports", "TAV  Print Standard Report")
    , output(*this, OutputChoices::ScreenOrReverse)
{
    txtNameFoundRept.setLocked(true);
    // Checking STAT clears reverse order, though reverse can be checked again afterwards.
    STAT.onClick = [this] {
        if (STAT.checked())
            output.chkReverseOrder->setChecked(false);
    };
    const PrintButtons buttons {cmdPrintReports, cmdBack, cmdMenu};
    wirePrintButtons(*this, output, buttons,
        {.print = [this] { print(); },
            .back = [this] { backToResponseForm<EMSResponse>(*this, WorkingRecordFile, m_returnTo); }});

    using namespace layout;
    setLayout(column(
        {heading(lblTitle), row({item(lblSSN), item(txtSSNRept), item(lblName), item(txtNameFoundRept)}),
            row({group("Contents",
                     {item(lblContents1), item(lblContents2), item(lblContents3), item(lblContents4),
                         item(lblContents5), item(lblContents6), item(lblContents7), item(lblContents8),
                         item(lblContents9), item(lblContents10)}),
                column({item(*output.chkReverseOrder), item(*output.lblReverseOrder), item(output.chkPrScr),
                    item(STAT), item(chart.chkProfileChart), layout::chart(chart.picProfileChart)})}),
            buttons.layout()}));
}

void PrintBasicReports::activate()
{
    Program& p = program();
    // Without the report font the form is not refreshed and keeps what it showed before.
    if (!p.ui().fontAvailable(TAVRoutines::ReportFont)) {
        p.ui().message(messages::FontsMissing);
        return;
    }
    TAVRoutines& tav = p.tav();
    output.reset();
    tav.CloseAllFiles();
    // A missing working record is read as empty text.
    WorkingRecord working = WorkingRecord::read(p.files().read(WorkingRecordFile).value_or(""));
    tav.setPerson(working.PersonId, working.PersonName);
    txtSSNRept.setText(working.PersonId);
    txtNameFoundRept.setText(working.PersonName);
    chart.show({charted(working.profile)});
    setFocus(cmdPrintReports);
}

void PrintBasicReports::print()
{
    Program& p = program();
    TAVRoutines& tav = p.tav();
    const std::optional<ReportProfile> read = readToPrint(*this, cmdPrintReports, WorkingRecordFile,
        "The working record History.tmp is missing, so there is nothing to print.  "
        "Please go back to the response form and print the report from there.",
        [](const std::string& content) {
            return std::optional(ReportProfile(WorkingRecord::read(content)));
        });
    if (!read)
        return;
    const ReportProfile& profile = *read;
    ReportRun run(tav, output, tav.PrimaryLibraryFile, "Standard");
    run.setPerson(profile.record.PersonId, profile.record.PersonName);
    tav.setFontSize(10);
    // Reverse takes precedence over STAT: reverse prints pages 4 to 1 then the summary, STAT alone
    // prints only the summary page.
    const StandardPages pages = output.reverse() ? StandardPages::Reverse
        : STAT.checked()                         ? StandardPages::SummaryOnly
                                                 : StandardPages::Forward;
    const auto heading = [&tav] { tav.PrintPageHeading("   TAVOLIN     page ", "Chart", "    "); };
    chart.printReport(tav, output.reverse(), {charted(profile.record.profile)}, heading,
        [&] { printStandardReport(tav, profile, p.clock().today(), pages); });
    showPrinted(run, cmdPrintReports, "&PRINTED!");
}

// The Back button's caption follows the destination.
void PrintBasicReports::returnTo(ReturnTo to)
{
    cmdBack.setCaption(to.caption);
    m_returnTo = std::move(to);
}

} // namespace tav
