#pragma once

#include "forms/Form.h"

namespace tav {

// The hub: every evaluation and the history report open from here.
class MainMenu : public Form {
public:
    explicit MainMenu(Program& program);
    void activate() override;
    // A close request ends the program, which Esc must not do.
    CommandButton* wayOut() override { return &Command2; }

    CommandButton cmdPrimaryEval {*this, "cmdPrimaryEval", "&Primary Evaluation"};
    CommandButton cmdJobEval {*this, "cmdJobEval", "&Job Match System"};
    CommandButton cmdExpandedEval {*this, "cmdExpandedEval", "&Expanded Evaluation"};
    CommandButton cmdStressEval {*this, "cmdStressEval", " &Stress Evaluation"};
    CommandButton cmdHistoryReport {*this, "cmdHistoryReport", "&History Report"};
    CommandButton cmdOperationalEval {*this, "cmdOperationalEval", "&Operational Evaluation"};
    // Anyone evaluated, found by a part of the name.
    CommandButton cmdFindPeople {*this, "cmdFindPeople", "&Find People..."};
    // Answer sheets collected elsewhere, and the histories for spreadsheets.
    CommandButton cmdImportSheets {*this, "cmdImportSheets", "I&mport Sheets..."};
    CommandButton cmdExportHistory {*this, "cmdExportHistory", "Expor&t History..."};
    // "3 answers received" through the links people were sent; shown once
    // there are any.
    CommandButton cmdReceived {*this, "cmdReceived", ""};
    CommandButton Command2 {*this, "Command2", "E&xit"};
    Label lblCopyright {*this, "lblCopyright", "Copyright Notice"};

private:
    // Counts the answers received, away from the window: the store may be a
    // server slow to answer.
    void countReceived();
};

} // namespace tav
