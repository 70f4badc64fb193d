#pragma once

#include "forms/Form.h"
#include "printform/ChartOption.h"
#include "printform/OutputOptions.h"
#include "records/Identifier.h"

namespace tav {

// The stress report's print form: prints the page from the stress working
// record that the response form left in History.tmp.
class PrintStress : public Form {
public:
    explicit PrintStress(Program& program);
    void activate() override;
    // The invitation whose answers the report is of, when they came through
    // one: settled once the report is printed.
    std::string receivedKey = {};

    Label lblSSN {*this, "lblSSN", "SSN or ID#:"};
    TextBox txtSSNRept {*this, "txtSSNRept", IdentifierLength};
    Label lblName {*this, "lblName", "Name: "};
    TextBox txtNameFoundRept {*this, "txtNameFoundRept"};
    OutputOptions output;
    ChartOption chart {*this};
    CommandButton cmdPrintReports {*this, "cmdPrintReports", "&Print"};
    CommandButton cmdBack {*this, "cmdBack", "&Back to Response Form"};
    CommandButton cmdMenu {*this, "cmdMenu", "&Main Menu"};
    Label lblPrintAnother {*this, "lblPrintAnother", "Print Another..."};

private:
    void print();
};

} // namespace tav
