#include "stress/PrintStress.h"

#include "platform/Files.h"
#include "platform/Ui.h"
#include "records/HistoryRecord.h"
#include "runtime/Navigation.h"
#include "runtime/Program.h"
#include "stress/StressPage.h"
#include "stress/StressReport.h"

namespace tav {
namespace {

    // The person's own profile, solid, and the profile of the ratings as
    // others see the person over it.
    std::vector<ChartedProfile> chartedProfiles(const StressWorkingRecord& record)
    {
        return {record.primary.charted("Self"), record.stress.charted("As others see you")};
    }

} // namespace

PrintStress::PrintStress(Program& program)
    : Form(program, "PrintStress", "TAV  Print Stress Report")
    , output(*this, OutputChoices::ScreenOnly)
{
    txtNameFoundRept.setLocked(true);
    lblPrintAnother.setVisible(false);
    output.setPrintButton(cmdPrintReports);
    cmdPrintReports.onClick = [this] { print(); };
    cmdBack.onClick = [this] {
        Program& p = this->program();
        p.files().remove(WorkingRecordFile);
        p.moveTo<StressReport>(*this);
    };
    cmdMenu.setCancel(true);
    cmdMenu.onClick = [this] {
        this->program().files().remove(WorkingRecordFile);
        lblPrintAnother.setVisible(false);
        toMainMenu(*this);
    };

    using namespace layout;
    setLayout(column({row({item(lblSSN), item(txtSSNRept), item(lblName), item(txtNameFoundRept)}),
        row({column({item(output.chkPrScr), item(chart.chkProfileChart), stretch(), item(lblPrintAnother)}),
            layout::chart(chart.picProfileChart)}),
        row({item(cmdPrintReports), item(cmdBack), item(cmdMenu)})}));
}

void PrintStress::activate()
{
    Program& p = program();
    output.reset();
    p.tav().CloseAllFiles();
    // A missing or short record shows what there is; printing refuses it.
    const std::optional<std::string> content = p.files().read(WorkingRecordFile);
    const StressWorkingRecord record = StressWorkingRecord::read(content.value_or(""));
    txtSSNRept.setText(record.PersonId);
    txtNameFoundRept.setText(record.PersonName);
    chart.show(content ? chartedProfiles(record) : std::vector<ChartedProfile> {});
    setFocus(cmdPrintReports);
}

void PrintStress::print()
{
    Program& p = program();
    TAVRoutines& tav = p.tav();
    cmdPrintReports.setCaption("Printing...");
    tav.CloseAllFiles();
    std::optional<StressWorkingRecord> record;
    if (auto content = p.files().read(WorkingRecordFile))
        record = StressWorkingRecord::readWhole(*content);
    if (!record) {
        p.ui().message("The working record History.tmp is missing or incomplete, so there is nothing to "
                       "print.  Please go back to the response form and print the report from there.");
        cmdPrintReports.setCaption("&Print");
        return;
    }
    ReportRun run(tav, output, tav.PrimaryLibraryFile, "Stress");
    // The heading names the current person: the response form refuses to
    // write a record for anybody but the person it found.
    run.setPerson(record->PersonId, tav.PersonName());
    const auto heading
        = [&tav] { tav.PrintPageHeading("   TAV STRESS EVALUATION REPORT     page ", "Chart", "    "); };
    chart.printReport(tav, false, chartedProfiles(*record), heading,
        [&] { printStressReport(tav, StressProfiles(*record)); });
    if (!showPrinted(run, cmdPrintReports))
        return;
    lblPrintAnother.setVisible(true);
    setFocus(cmdBack);
}

} // namespace tav
