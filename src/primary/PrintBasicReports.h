/*
 * Declares the standard report's print form: the boxes it fills from the working record, the list
 * of report contents, the output and chart options and its three buttons. m_returnTo holds where
 * Back leads once returnTo has been called.
 */
#pragma once

#include "forms/Form.h"
#include "printform/ChartOption.h"
#include "printform/OutputOptions.h"
#include "printform/PrintFrame.h"
#include "records/Identifier.h"

namespace tav {

// The standard report's print form.
class PrintBasicReports : public Form {
public:
    explicit PrintBasicReports(Program& program);
    void activate() override;

    Label lblTitle {*this, "lblTitle", "Standard Trait Reports"};
    Label lblSSN {*this, "lblSSN", "SSN or ID#:"};
    TextBox txtSSNRept {*this, "txtSSNRept", IdentifierLength};
    Label lblName {*this, "lblName", "Name: "};
    TextBox txtNameFoundRept {*this, "txtNameFoundRept"};
    Label lblContents1 {*this, "lblContents1", "Management Summary Page"};
    Label lblContents2 {*this, "lblContents2", "Greatest Personality Characteristic"};
    Label lblContents3 {*this, "lblContents3", "Secondary Personality Characteristic"};
    Label lblContents4 {*this, "lblContents4", "Management Method"};
    Label lblContents5 {*this, "lblContents5", "Decision Methods"};
    Label lblContents6 {*this, "lblContents6", "Stamina Level"};
    Label lblContents7 {*this, "lblContents7", "Personality Characteristics"};
    Label lblContents8 {*this, "lblContents8", "Performance Characteristics"};
    Label lblContents9 {*this, "lblContents9", "Motivational Factors"};
    Label lblContents10 {*this, "lblContents10", "Demotivational Factors"};
    // Its reverse-order check box is reached through a pointer.
    OutputOptions output;
    // Gives summary-only printing unless reverse order is also checked.
    CheckBox STAT {*this, "STAT", "Print S&TAT sheet only"};
    ChartOption chart {*this};
    CommandButton cmdPrintReports {*this, "cmdPrintReports", "&Print"};
    CommandButton cmdBack {*this, "cmdBack", "&Back to Response Form"};
    CommandButton cmdMenu {*this, "cmdMenu", "&Main Menu"};

    // Has Back lead to the form that opened this one for a reprint.
    void returnTo(ReturnTo to);

private:
    // Stays empty until returnTo is called; it is passed to backToResponseForm.
    std::optional<ReturnTo> m_returnTo;
    void print();
};

} // namespace tav
