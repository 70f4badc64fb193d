/*
 * Prints the expanded evaluation report for the person held in the expanded working record. The
 * constructor wires the three report choices, the print buttons and the layout. activate reads the
 * working record and shows its person and chart. print reads the record again, builds an
 * ExpandedProfile from it and, inside a ReportRun, hands the pages that reports() picks to the
 * chart's print run. returnTo changes where Back leads: the stored m_returnTo is passed to
 * backToResponseForm.
 */
#include "expanded/PrintExpanded.h"

#include "expanded/ExpandedEval.h"
#include "platform/Files.h"
#include "printform/PrintFrame.h"
#include "records/HistoryRecord.h"
#include "runtime/Program.h"

namespace tav {

PrintExpanded::PrintExpanded(Program& program)
    : Form(program, "PrintExpanded", "TAV  Print Expanded Reports")
    , output(*this, OutputChoices::ScreenOrReverse)
{
    txtNameFoundRept.setLocked(true);
    // Choosing any of the three report sets moves the focus to Print.
    for (OptionButton* option : {&optPrintAll, &optTraitOnly, &optManagerial})
        option->onClick = [this] { setFocus(cmdPrintReports); };
    const PrintButtons buttons {cmdPrintReports, cmdBack, cmdMenu};
    // Back goes to the expanded response form through the working record file; after returnTo it
    // follows the stored m_returnTo instead.
    wirePrintButtons(*this, output, buttons,
        {.print = [this] { print(); },
            .back = [this] { backToResponseForm<ExpandedEval>(*this, WorkingRecordFile, m_returnTo); }});

    using namespace layout;
    const LayoutNode traitColumn
        = column({bold(lblTraitReports), item(lblTrait1), item(lblTrait2), item(lblTrait3), item(lblTrait4),
            item(lblTrait5), item(lblTrait6), item(lblTrait7), item(lblTrait8), item(lblTrait9), stretch()});
    const LayoutNode managerialColumn = column({bold(lblManagerialReports), item(lblManagerial1),
        item(lblManagerial2), item(lblManagerial3), item(lblManagerial4), item(lblManagerial5),
        item(lblManagerial6), item(lblManagerial7), stretch()});
    setLayout(column({row({item(lblSSN), bold(txtSSNRept), item(lblName), item(txtNameFoundRept), stretch()}),
        row({group({}, {row({traitColumn, managerialColumn})}),
            column({group({}, {item(optPrintAll), item(optTraitOnly), item(optManagerial)}),
                layout::chart(chart.picProfileChart), item(*output.chkReverseOrder),
                item(*output.lblReverseOrder), item(output.chkPrScr), item(chart.chkProfileChart)})}),
        buttons.layout()}));
}

void PrintExpanded::activate()
{
    // The output choices are the operator's once the form is up: a screen
    // report leaves "Print to Screen" as it was.
    if (!returning())
        output.reset();
    // The boxes and the chart are filled only after the record is read, so they show what the file
    // holds.
    readWorkingRecord();
    txtSSNRept.setText(m_record.PersonId);
    txtNameFoundRept.setText(m_record.PersonName);
    chart.show({charted(m_record.profile)});
    setFocus(cmdPrintReports);
}

// The order matters: m_record is first seeded from the person TAVRoutines holds, so the read can
// fall back on those values for whatever the file lacks.
void PrintExpanded::readWorkingRecord()
{
    Program& p = program();
    TAVRoutines& tav = p.tav();
    tav.CloseAllFiles();
    // What the file lacks keeps the person the lookup found.
    m_record.PersonId = tav.PersonId();
    m_record.PersonName = tav.PersonName();
    m_record.profile = handedOver(tav.personProfile());
    // A missing file reads as empty text, so every field keeps its seeded value.
    m_record = ExpandedWorkingRecord::read(p.files().read(WorkingRecordFile).value_or(""), m_record);
    // TAVRoutines is then given the merged values, so it holds the same person the form shows.
    tav.setPerson(m_record.PersonId, m_record.PersonName, m_record.profile);
}

// The options share the group "reports"; when neither narrower option is selected, every page is
// printed.
ExpandedReports PrintExpanded::reports() const
{
    if (optTraitOnly.selected())
        return ExpandedReports::TraitOnly;
    if (optManagerial.selected())
        return ExpandedReports::ManagerialOnly;
    return ExpandedReports::All;
}

void PrintExpanded::print()
{
    TAVRoutines& tav = program().tav();
    cmdPrintReports.setCaption("Printing...");
    // The run is opened before the record is read and is handed to showPrinted once the pages are
    // done.
    ReportRun run(tav, output, tav.SecondLibraryFile, "Expanded");
    // The record is read again at print time, so a file changed since activate is printed as it
    // now stands.
    readWorkingRecord();
    // ExpandedProfile takes the working record by value, so the profile holds its own copy of
    // m_record.
    const ExpandedProfile profile(m_record);
    run.setPerson(m_record.PersonId, m_record.PersonName);
    const auto heading
        = [&tav] { tav.PrintPageHeading("   TAV EXPANDED EVALUATION REPORT     page ", "Chart", "   "); };
    // The reverse-order choice goes both to the chart's run and to the page sequence.
    chart.printReport(tav, output.reverse(), {charted(m_record.profile)}, heading,
        [&] { printExpandedReport(tav, profile, reports(), output.reverse()); });
    showPrinted(
        run, cmdPrintReports, [this] { setFocus(cmdBack); }, UnderViewer::AsAfter);
}

// The Back button's caption comes from the same ReturnTo that is stored.
void PrintExpanded::returnTo(ReturnTo to)
{
    cmdBack.setCaption(to.caption);
    m_returnTo = std::move(to);
}

} // namespace tav
