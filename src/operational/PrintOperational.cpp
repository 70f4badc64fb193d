/*
 * Print form for the operational report. activate reads Tempfile.dat into m_record each time the
 * form is shown, and print works only from that copy, so the file must be present on activation.
 * forget deletes the working file when the user leaves for the main menu, by the close box or the
 * leaving action.
 */
#include "operational/PrintOperational.h"

#include "operational/OperationalEval.h"
#include "operational/OperationalReport.h"
#include "platform/Files.h"
#include "platform/Ui.h"
#include "printform/PrintFrame.h"
#include "printform/ReportRun.h"
#include "printform/ResponseButtons.h"
#include "runtime/Navigation.h"
#include "runtime/Program.h"

namespace tav {

PrintOperational::PrintOperational(Program& program)
    : Form(program, "PrintOperational", "TAV  Print Operational Method Report")
    , output(*this, OutputChoices::ScreenOnly)
{
    txtNameFoundRept.setLocked(true);
    lblPrintAnother.setVisible(false);
    // Back returns to OperationalEval and keeps Tempfile.dat. The leaving action forgets it.
    const PrintButtons buttons {cmdPrintReports, cmdBack, cmdMenu};
    wirePrintButtons(*this, output, buttons,
        {.print = [this] { print(); },
            .back = [this] { this->program().moveTo<OperationalEval>(*this); },
            .leaving = [this] { forget(); }});

    using namespace layout;
    setLayout(column({row({item(lblSSN), item(txtSSNRept), item(lblName), item(txtNameFoundRept)}),
        item(output.chkPrScr), buttons.layout(), item(lblPrintAnother)}));
}

void PrintOperational::activate()
{
    Program& p = program();
    TAVRoutines& tav = p.tav();
    // Points the text library at the second library, the one print later hands to ReportRun.
    tav.TextLibrary = tav.SecondLibraryFile;
    output.reset();
    tav.CloseAllFiles();
    // Cleared first so that a missing file leaves nullopt, not a record from an earlier visit.
    m_record.reset();
    if (auto content = p.files().read(OperationalWorkingFile))
        m_record = OperationalRecord::read(*content);
    // With no file the boxes show empty and the person is set empty.
    const OperationalRecord shown = m_record.value_or(OperationalRecord {});
    tav.setPerson(shown.PersonId, shown.PersonName);
    txtSSNRept.setText(shown.PersonId);
    txtNameFoundRept.setText(shown.PersonName);
    setFocus(cmdPrintReports);
}

void PrintOperational::print()
{
    Program& p = program();
    TAVRoutines& tav = p.tav();
    // nullopt means Tempfile.dat could not be read when the form was activated.
    if (!m_record) {
        p.ui().message("The working file Tempfile.dat is missing, so there is nothing to print.  "
                       "Please go back to the response form and print the report from there.");
        return;
    }
    cmdPrintReports.setCaption("Printing...");
    // The run is created before the page is printed, as printOperationalReport expects its library
    // and person to be set already.
    ReportRun run(tav, output, tav.SecondLibraryFile, "Operational");
    run.setPerson(m_record->PersonId, m_record->PersonName);
    printOperationalReport(tav, *m_record);
    showPrinted(run, cmdPrintReports, [this, &run] {
        settleOncePrinted(program(), run, receivedKey);
        lblPrintAnother.setVisible(true);
        setFocus(cmdBack);
    });
}

void PrintOperational::closeBoxClicked()
{
    forget();
    toMainMenu(*this);
}

void PrintOperational::forget()
{
    // Once the file is removed, a later activation finds nothing, and print refuses until the
    // response form writes it again.
    program().files().remove(OperationalWorkingFile);
    lblPrintAnother.setVisible(false);
}

} // namespace tav
