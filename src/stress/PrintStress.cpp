/*
 * Shows and prints the stress report from the working record that the response form writes. The
 * constructor wires the print, back and leaving actions and lays out the form. activate() reads
 * the record leniently to fill the identifier, the name and the chart. print() reads it strictly
 * and stops on an incomplete one, then prints the chart page and the management page under one
 * ReportRun. receivedKey is set by StressReport right after it moves here, and is settled only
 * once the printing is shown as done.
 */
#include "stress/PrintStress.h"

#include "platform/Files.h"
#include "printform/PrintFrame.h"
#include "printform/ResponseButtons.h"
#include "records/HistoryRecord.h"
#include "runtime/Program.h"
#include "stress/StressPage.h"
#include "stress/StressReport.h"

namespace tav {
namespace {

    // The person's own profile, solid, and the profile of the ratings as
    // others see the person over it.
    std::vector<ChartedProfile> chartedProfiles(const StressWorkingRecord& record)
    {
        return {charted(record.primary, "Self"), charted(record.stress, "As others see you")};
    }

} // namespace

PrintStress::PrintStress(Program& program)
    : Form(program, "PrintStress", "TAV  Print Stress Report")
    , output(*this, OutputChoices::ScreenOnly)
{
    txtNameFoundRept.setLocked(true);
    // Hidden until a print has finished; the print callback shows it, and leaving hides it again.
    lblPrintAnother.setVisible(false);
    const PrintButtons buttons {cmdPrintReports, cmdBack, cmdMenu};
    wirePrintButtons(*this, output, buttons,
        {.print = [this] { print(); },
            .back = [this] { backToResponseForm<StressReport>(*this, WorkingRecordFile); },
            .leaving =
                [this] {
                    this->program().files().remove(WorkingRecordFile);
                    lblPrintAnother.setVisible(false);
                }});

    using namespace layout;
    setLayout(column({row({item(lblSSN), item(txtSSNRept), item(lblName), item(txtNameFoundRept)}),
        row({column({item(output.chkPrScr), item(chart.chkProfileChart), stretch(), item(lblPrintAnother)}),
            layout::chart(chart.picProfileChart)}),
        buttons.layout()}));
}

void PrintStress::activate()
{
    Program& p = program();
    output.reset();
    p.tav().CloseAllFiles();
    // A missing or short record shows what there is; printing refuses it.
    const std::optional<std::string> content = p.files().read(WorkingRecordFile);
    // With no file, content.value_or("") gives read() nothing, so the identifier and name boxes
    // are cleared rather than left from an earlier person.
    const StressWorkingRecord record = StressWorkingRecord::read(content.value_or(""));
    txtSSNRept.setText(record.PersonId);
    txtNameFoundRept.setText(record.PersonName);
    // The chart depends on whether the file exists, not on whether it is whole: a short record
    // still charts its partly empty profiles.
    chart.show(content ? chartedProfiles(record) : std::vector<ChartedProfile> {});
    setFocus(cmdPrintReports);
}

void PrintStress::print()
{
    Program& p = program();
    TAVRoutines& tav = p.tav();
    // readWhole needs all 13 fields; when it yields nothing, print returns below without starting
    // a report run.
    const std::optional<StressWorkingRecord> record = readToPrint(*this, cmdPrintReports, WorkingRecordFile,
        "The working record History.tmp is missing or incomplete, so there is nothing to "
        "print.  Please go back to the response form and print the report from there.",
        [](const std::string& content) { return StressWorkingRecord::readWhole(content); });
    if (!record)
        return;
    ReportRun run(tav, output, tav.PrimaryLibraryFile, "Stress");
    // The heading names the current person: the response form refuses to
    // write a record for anybody but the person it found.
    run.setPerson(record->PersonId, tav.PersonName());
    const auto heading
        = [&tav] { tav.PrintPageHeading("   TAV STRESS EVALUATION REPORT     page ", "Chart", "    "); };
    // The chart page comes first, and its callback prints the management page from a
    // StressProfiles built from this same record, so both pages compare the same two codes.
    chart.printReport(tav, false, chartedProfiles(*record), heading,
        [&] { printStressReport(tav, StressProfiles(*record)); });
    // Settling sits inside this callback, so a print that is not shown as done leaves the
    // invitation received and printable again.
    showPrinted(run, cmdPrintReports, [this, &run] {
        settleOncePrinted(program(), run, receivedKey);
        lblPrintAnother.setVisible(true);
        setFocus(cmdBack);
    });
}

} // namespace tav
