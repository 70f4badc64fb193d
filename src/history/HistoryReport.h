/*
 * Declares the history report form: its labels, the six search boxes, the print-to-screen check
 * box and two buttons. The constructor wires the boxes' upper-casing and focus rules, and the
 * private helpers read, list and clear the search.
 */
#pragma once

#include "forms/Form.h"
#include "history/HistorySearch.h"

namespace tav {

// Lists stored evaluations by identifier or by CLEP pattern.
class HistoryReport : public Form {
public:
    // Sets the key filter and change rules that upper-case entries and move focus between the
    // boxes.
    explicit HistoryReport(Program& program);
    void activate() override;

    Label lblSSN {*this, "lblSSN", "Enter SSN/ID#"};
    TextBox txtSSN {*this, "txtSSN"};
    Label lblOr {*this, "lblOr", "OR"};
    Label lblCLEP {*this, "lblCLEP", "Enter CLEP ( A for all records )"};
    TextBox txtCLEP {*this, "txtCLEP"};
    Label lblExample {*this, "lblExample",
        "When entering CLEP rating, use * to indicate items that do not matter in this case.  "
        "Example:   G3L*E2U*"};
    Label lblGreatest {*this, "lblGreatest", "Greatest Characteristic"};
    TextBox txtGreatest {*this, "txtGreatest"};
    Label lblSecondary {*this, "lblSecondary", "Secondary Characteristic"};
    TextBox txtSecondary {*this, "txtSecondary"};
    Label lblDecision {*this, "lblDecision", "Decision Method (optional)"};
    TextBox txtDecision {*this, "txtDecision"};
    Label lblDecisionCodes {
        *this, "lblDecisionCodes", "F -fact  FF -fact/feeling  FE -Feeling  I -Impulsive"};
    Label lblStamina {*this, "lblStamina", "Stamina Level (1-4, optional)"};
    TextBox txtStamina {*this, "txtStamina"};
    CheckBox chkPrintScreen {*this, "chkPrintScreen", "Print to &Screen", true};
    CommandButton cmdPrintRpt {*this, "cmdPrintRpt", "&Print Report"};
    CommandButton cmdMenu {*this, "cmdMenu", "&Main Menu"};

private:
    // The six boxes as typed, in the order id, pattern, greatest, secondary, decision, stamina.
    HistorySearch typedSearch() const;
    // Normalises the boxes and writes them back before listing; clears them only when a printer
    // listing succeeds.
    void printListing();
    // Empties all six search boxes.
    void clearFields();
};

} // namespace tav
