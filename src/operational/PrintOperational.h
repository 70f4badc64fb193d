#pragma once

#include "forms/Form.h"
#include "operational/OperationalRecord.h"
#include "printform/OutputOptions.h"
#include "records/Identifier.h"

#include <optional>

namespace tav {

// The operational method report's print form. The one form with a window
// close box: closing it leads to the main menu, as its Main Menu button does.
class PrintOperational : public Form {
public:
    explicit PrintOperational(Program& program);
    void activate() override;
    // The invitation whose answers the report is of, when they came through
    // one: settled once the report is printed.
    std::string receivedKey = {};
    bool hasCloseBox() const override { return true; }
    void closeBoxClicked() override;

    Label lblSSN {*this, "lblSSN", "SSN or ID#:"};
    TextBox txtSSNRept {*this, "txtSSNRept", IdentifierLength};
    Label lblName {*this, "lblName", "Name: "};
    TextBox txtNameFoundRept {*this, "txtNameFoundRept"};
    OutputOptions output;
    CommandButton cmdPrintReports {*this, "cmdPrintReports", "&Print"};
    CommandButton cmdBack {*this, "cmdBack", "&Back to Response Form"};
    CommandButton cmdMenu {*this, "cmdMenu", "&Main Menu"};
    Label lblPrintAnother {*this, "lblPrintAnother", "Print Another..."};

private:
    void print();
    // Leaving for the main menu: Tempfile.dat goes, "Print Another..." hides.
    void forget();

    // What Tempfile.dat held on activation; nullopt when it was missing.
    std::optional<OperationalRecord> m_record;
};

} // namespace tav
