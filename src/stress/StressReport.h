#pragma once

#include "forms/Form.h"
#include "printform/ResponseButtons.h"
#include "questionnaire/AnswerGrid.h"
#include "questionnaire/DoubleKeying.h"
#include "questionnaire/Messages.h"
#include "records/HistoryRecord.h"

#include <optional>

namespace tav {

// The stress response form: a person already evaluated, and 40 ratings of how
// other people perceive him.
inline constexpr const char* StressInstruction
    = "On a scale of 1 to 5, indicate HOW OTHER PEOPLE PERCEIVE YOU.";
// The stress questionnaire as a person answering it sees it: each item says
// it asks how other people see the person, and any may be left unanswered.
Questionnaire stressQuestionnaire();

class StressReport : public Form {
public:
    explicit StressReport(Program& program);
    void activate() override;
    // Fills the form with a sheet answered through a link, as its invitation
    // and answers have it, ready to print.
    void takeReceived(const ReceivedSheet& sheet);

    Label lblSSN {*this, "lblSSN", "SSN or ID#:"};
    TextBox txtSSN {*this, "txtSSN", IdentifierLength};
    Label lblName {*this, "lblName", "NAME:"};
    TextBox txtName1 {*this, "txtName1"};
    Label lblInstruction1 {*this, "lblInstruction1", StressInstruction};
    Label lblInstruction2 {*this, "lblInstruction2", captions::RatingGuide};
    Label lblInstruction3 {*this, "lblInstruction3", captions::RatingScale};
    AnswerGrid answers;
    DoubleKeying keying {*this, answers.boxes()};
    CommandButton cmdPrintResponse {*this, "cmdPrintResponse", captions::PrintBlankForm};
    CommandButton cmdLetAnswer {*this, "cmdLetAnswer", captions::LetAnswer};
    CommandButton cmdInvite {*this, "cmdInvite", captions::Invite};
    CommandButton cmdPrintReports {*this, "cmdPrintReports", "&Print Reports"};
    CommandButton cmdExit {*this, "cmdExit", "&Main Menu"};

private:
    void lookUpIdentifier();
    void printBlankForm();
    std::optional<ScreenHandOver> handOver();
    void printReport();
    // Why there is no person for the identifier: the history could not be
    // read, or Person Not Found.
    void refuseUnfound();

    // The person the identifier last found; the stress page compares with
    // this person's primary profile and no other.
    std::optional<HistoryRecord> m_person;
    // Why the last look-up could not read the history; empty when it could.
    std::string m_unreadable;
};

} // namespace tav
