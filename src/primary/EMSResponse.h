#pragma once

#include "forms/Form.h"
#include "printform/ResponseButtons.h"
#include "questionnaire/AnswerGrid.h"
#include "questionnaire/DoubleKeying.h"
#include "questionnaire/Messages.h"
#include "records/HistoryRecord.h"

namespace tav {

// Stores a primary evaluation for its standard report as the response form
// does: the working record first, History last. False, having said what
// failed, when either could not be written; then nothing is stored.
bool storeEvaluation(Program& program, const HistoryRecord& record);

// The primary questionnaire as a person answering it sees it.
Questionnaire primaryQuestionnaire();

// The primary response form: identifier, name, job title and 40 self-ratings.
class EMSResponse : public Form {
public:
    explicit EMSResponse(Program& program);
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
    TextBox txtName1 {*this, "txtName1", 30};
    Label lblJobTitle {*this, "lblJobTitle", "JOB TITLE:"};
    TextBox txtJobTitle {*this, "txtJobTitle", 30};
    AnswerGrid answers;
    DoubleKeying keying {*this, answers.boxes()};
    CommandButton cmdPrintReports {*this, "cmdPrintReports", "&Print Report"};
    CommandButton cmdPrintResponse {*this, "cmdPrintResponse", captions::PrintBlankForm};
    CommandButton cmdLetAnswer {*this, "cmdLetAnswer", captions::LetAnswer};
    CommandButton cmdInvite {*this, "cmdInvite", captions::Invite};
    CommandButton cmdExit {*this, "cmdExit", "&Main Menu"};

    // 1 once item 1 was typed since the answers were last stored or cleared:
    // the print button scores them rather than reprint the stored record.
    int NewAnswers = 0;

private:
    void lookUpIdentifier();
    void checkIdentifierLength();
    void upperCaseNames();
    void printBlankForm();
    std::optional<ScreenHandOver> handOver();
    void printReport();
    void score();
    void reprint();
    void store(const HistoryRecord& record);
};

} // namespace tav
