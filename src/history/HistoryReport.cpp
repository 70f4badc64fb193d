#include "history/HistoryReport.h"

#include "codec/Cp1252.h"
#include "history/HistorySearch.h"
#include "platform/Files.h"
#include "platform/LineBlocks.h"
#include "printform/ReportRun.h"
#include "questionnaire/KeyFilters.h"
#include "records/Identifier.h"
#include "runtime/Navigation.h"
#include "runtime/Program.h"

namespace tav {

HistoryReport::HistoryReport(Program& program)
    : Form(program, "HistoryReport", "TAV  History Report")
{
    // Stored identifiers are upper case, and so is every identifier typed.
    txtSSN.keyFilter = identifierKey;
    txtSSN.onChange = [this] {
        if (txtSSN.text().size() == IdentifierLength)
            setFocus(txtCLEP);
    };
    txtCLEP.onFocusEnter = [this] {
        if (!txtSSN.text().empty())
            setFocus(cmdPrintRpt);
    };
    txtCLEP.onChange = [this] {
        if (txtCLEP.text().size() == 8) {
            txtCLEP.setText(upperCase(txtCLEP.text()));
            setFocus(txtGreatest);
        }
    };
    txtGreatest.onChange = [this] {
        txtGreatest.setText(upperCase(txtGreatest.text()));
        setFocus(txtSecondary);
    };
    txtSecondary.onChange = [this] {
        txtSecondary.setText(upperCase(txtSecondary.text()));
        setFocus(txtDecision);
    };
    txtStamina.onFocusEnter = [this] {
        if (!txtDecision.text().empty())
            txtDecision.setText(upperCase(txtDecision.text()));
    };
    cmdPrintRpt.onClick = [this] { printListing(); };
    cmdMenu.setCancel(true);
    cmdMenu.onClick = [this] { toMainMenu(*this); };

    using namespace layout;
    setLayout(column(
        {fields({row({item(lblSSN), item(txtSSN)}), row({item(lblOr)}), row({item(lblCLEP), item(txtCLEP)}),
             row({item(lblExample)}), row({item(lblGreatest), item(txtGreatest)}),
             row({item(lblSecondary), item(txtSecondary)}), row({item(lblDecision), item(txtDecision)}),
             row({item(lblDecisionCodes)}), row({item(lblStamina), item(txtStamina)})}),
            row({item(chkPrintScreen), stretch(), item(cmdPrintRpt), item(cmdMenu)})}));
}

HistorySearch HistoryReport::typedSearch() const
{
    return {txtSSN.text(), txtCLEP.text(), txtGreatest.text(), txtSecondary.text(), txtDecision.text(),
        txtStamina.text()};
}

void HistoryReport::clearFields()
{
    for (TextBox* box : {&txtSSN, &txtCLEP, &txtGreatest, &txtSecondary, &txtDecision, &txtStamina})
        box->setText("");
}

void HistoryReport::activate()
{
    // Back from the screen listing the search stays, for the next listing.
    if (!returning())
        clearFields();
    setFocus(txtSSN);
}

void HistoryReport::printListing()
{
    Program& p = program();
    TAVRoutines& tav = p.tav();
    cmdPrintRpt.setCaption("Printing...");
    const bool toScreen = chkPrintScreen.checked();
    // The listing reads no library sections: the library stays as it is.
    ReportRun run(tav, toScreen ? ReportOutput::Screen : ReportOutput::Printer, tav.TextLibrary, "History");
    if (!toScreen)
        tav.BeginReportPage();

    const HistorySearch normalised = typedSearch().normalised();
    txtSSN.setText(normalised.id);
    txtCLEP.setText(normalised.pattern);
    txtGreatest.setText(normalised.greatest);
    txtSecondary.setText(normalised.secondary);
    txtDecision.setText(normalised.decision);
    txtStamina.setText(normalised.stamina);
    // Writing back runs the boxes' change rules (a pattern trimmed to eight
    // characters is upper-cased), so the search takes the boxes as they are now.
    const HistorySearch search = typedSearch();

    tav.line("TAVOLIN HISTORY REPORT");
    tav.line(p.clock().today() + "   " + p.clock().timeOfDay());
    tav.line(std::string(60, '='));
    // Record by record, so a history of any size lists in little memory; no
    // history yet lists the heading alone.
    if (auto history = p.history().lines(History::Primary)) {
        const std::size_t skipped = forEachHistoryRecord(*history, [&](const HistoryRecord& record) {
            if (search.selects(record))
                for (const std::string& text : historyListing(record))
                    tav.line(text);
        });
        if (skipped > 0)
            tav.line(skippedLinesNote(skipped));
        if (history->failed())
            tav.line(UnfinishedListingNote);
    }

    if (toScreen) {
        cmdPrintRpt.setCaption("&Print Report");
        (void)run.finish();
        return;
    }
    const bool printed = run.finish();
    cmdPrintRpt.setCaption("&Print Report");
    // A listing that did not print keeps its search for another try.
    if (printed) {
        clearFields();
        setFocus(txtSSN);
    }
}

} // namespace tav
