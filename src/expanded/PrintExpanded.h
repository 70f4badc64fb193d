#pragma once

#include "expanded/ExpandedReport.h"
#include "forms/Form.h"
#include "printform/ChartOption.h"
#include "printform/OutputOptions.h"
#include "printform/PrintFrame.h"
#include "records/Identifier.h"

namespace tav {

// The expanded report's print form: up to nine pages, all of them, the trait
// pages or the managerial pages, from the expanded working record.
class PrintExpanded : public Form {
public:
    explicit PrintExpanded(Program& program);
    void activate() override;

    Label lblSSN {*this, "lblSSN", "SSN or ID#:"};
    TextBox txtSSNRept {*this, "txtSSNRept", IdentifierLength};
    Label lblName {*this, "lblName", "Name: "};
    TextBox txtNameFoundRept {*this, "txtNameFoundRept"};
    Label lblTraitReports {*this, "lblTraitReports", "Trait Reports"};
    Label lblTrait1 {*this, "lblTrait1", "Personality in a Nutshell"};
    Label lblTrait2 {*this, "lblTrait2", "Group Management"};
    Label lblTrait3 {*this, "lblTrait3", "Areas of Work Interest"};
    Label lblTrait4 {*this, "lblTrait4", "Recreational Interests"};
    Label lblTrait5 {*this, "lblTrait5", "Areas to Watch"};
    Label lblTrait6 {*this, "lblTrait6", "Danger Areas"};
    Label lblTrait7 {*this, "lblTrait7", "Benefits of Extremity"};
    Label lblTrait8 {*this, "lblTrait8", "Rounding Out Your Personality"};
    Label lblTrait9 {*this, "lblTrait9", "What You Were Like as a Child"};
    Label lblManagerialReports {*this, "lblManagerialReports", "Managerial Reports"};
    Label lblManagerial1 {*this, "lblManagerial1", "Personality in a Nutshell"};
    Label lblManagerial2 {*this, "lblManagerial2", "Stress / Manipulation Notice"};
    Label lblManagerial3 {*this, "lblManagerial3", "Positive Interaction"};
    Label lblManagerial4 {*this, "lblManagerial4", "Interview Traits"};
    Label lblManagerial5 {*this, "lblManagerial5", "Reward Systems"};
    Label lblManagerial6 {*this, "lblManagerial6", "Potential Clashes"};
    Label lblManagerial7 {*this, "lblManagerial7", "Conflict Avoidance"};
    OptionButton optPrintAll {*this, "optPrintAll", "PRINT ALL REPORTS", "reports", true};
    OptionButton optTraitOnly {*this, "optTraitOnly", "PRINT TRAIT REPORTS ONLY", "reports"};
    OptionButton optManagerial {*this, "optManagerial", "PRINT MANAGERIAL REPORTS ONLY", "reports"};
    OutputOptions output;
    ChartOption chart {*this};
    CommandButton cmdPrintReports {*this, "cmdPrintReports", "&Print"};
    CommandButton cmdBack {*this, "cmdBack", "&Back to Response Form"};
    CommandButton cmdMenu {*this, "cmdMenu", "&Main Menu"};

    // Has Back lead to the form that opened this one for a reprint.
    void returnTo(ReturnTo to);

private:
    std::optional<ReturnTo> m_returnTo;
    // Reads the working record over the values held so far; what the file
    // lacks keeps its value.
    void readWorkingRecord();
    ExpandedReports reports() const;
    void print();

    ExpandedWorkingRecord m_record;
};

} // namespace tav
