#pragma once

#include "forms/Form.h"
#include "printform/ResponseButtons.h"
#include "questionnaire/AnswerGrid.h"
#include "questionnaire/DoubleKeying.h"
#include "questionnaire/Messages.h"
#include "records/ExpandedRecord.h"

namespace tav {

class TAVRoutines;

// Writes the expanded hand-over for the report form; false, having said why,
// when it could not be written.
bool writeExpandedWorkingRecord(Program& program, const ExpandedWorkingRecord& working);
// The person and primary profile found become the program's current ones,
// which the report form falls back on where its working record falls short.
void keepExpandedPerson(TAVRoutines& tav, const HistoryRecord& found);

// The expanded response form: the identifier of a person already evaluated,
// whose name comes from the primary history, and 40 further self-ratings.
// The expanded questionnaire as a person answering it sees it.
Questionnaire expandedQuestionnaire();

class ExpandedEval : public Form {
public:
    explicit ExpandedEval(Program& program);
    void activate() override;
    // Fills the form with a sheet answered through a link, as its invitation
    // and answers have it, ready to print.
    void takeReceived(const ReceivedSheet& sheet);

    Label lblInstruction1 {*this, "lblInstruction1", captions::RateYourself};
    Label lblInstruction2 {*this, "lblInstruction2", captions::RatingGuide};
    Label lblInstruction3 {*this, "lblInstruction3", captions::RatingScale};
    Label lblSSN {*this, "lblSSN", "SSN or ID#:"};
    TextBox txtSSN {*this, "txtSSN", IdentifierLength};
    Label lblName {*this, "lblName", "NAME:"};
    TextBox txtName1 {*this, "txtName1"};
    AnswerGrid answers;
    DoubleKeying keying {*this, answers.boxes()};
    CommandButton cmdPrintReports {*this, "cmdPrintReports", "&Print Reports"};
    CommandButton cmdPrintResponse {*this, "cmdPrintResponse", captions::PrintBlankForm};
    CommandButton cmdLetAnswer {*this, "cmdLetAnswer", captions::LetAnswer};
    CommandButton cmdInvite {*this, "cmdInvite", captions::Invite};
    CommandButton cmdExit {*this, "cmdExit", "&Main Menu"};

    // 1 once item 1 was typed since the answers were last stored or cleared:
    // the print button scores them rather than reprint the stored record.
    int NewAnswers = 0;

private:
    void lookUpIdentifier();
    void keepPerson(const HistoryRecord& found);
    void printBlankForm();
    std::optional<ScreenHandOver> screenHandOver();
    void printReports();
    void score();
    void reprint();
    void handOver();
    bool writeWorkingRecord(const ExpandedWorkingRecord& working);
    void showHandOver(const ExpandedAssembly& found);
    void refuse(const char* message);
};

} // namespace tav
