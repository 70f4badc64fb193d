#pragma once

#include "forms/Form.h"
#include "operational/OperationalRating.h"
#include "printform/ResponseButtons.h"
#include "questionnaire/AnswerBoxes.h"
#include "questionnaire/DoubleKeying.h"
#include "questionnaire/Messages.h"
#include "records/Identifier.h"

#include <array>
#include <memory>

namespace tav {

// The operational questionnaire: ten either/or questions answered for a person
// in the primary history (individual evaluation) or for a job.
// The operational questionnaire as a person answering it sees it: each
// question's answers run from its left term to its right one.
Questionnaire operationalQuestionnaire();

class OperationalEval : public Form {
public:
    explicit OperationalEval(Program& program);
    void activate() override;
    // Fills the form with a sheet answered through a link, as its invitation
    // and answers have it, ready to print.
    void takeReceived(const ReceivedSheet& sheet);

    Label lblWhichReport {*this, "lblWhichReport", "Which report do you wish?  "};
    OptionButton optIndividual {*this, "optIndividual", "Individual evaluation", "report", true};
    OptionButton optJob {*this, "optJob", "Job evaluation", "report"};
    Label lblSSN {*this, "lblSSN", "SSN or ID#:"};
    TextBox txtSSN {*this, "txtSSN", IdentifierLength};
    Label lblName {*this, "lblName", "Job Name/code:"};
    TextBox txtName1 {*this, "txtName1"};
    Label lblInstruction {*this, "lblInstruction", OperationalInstruction};
    // One character each, like every answer box.
    TextBox E1 {*this, "E1", 1};
    TextBox E2 {*this, "E2", 1};
    TextBox E3 {*this, "E3", 1};
    TextBox E4 {*this, "E4", 1};
    TextBox E5 {*this, "E5", 1};
    TextBox E6 {*this, "E6", 1};
    TextBox E7 {*this, "E7", 1};
    TextBox E8 {*this, "E8", 1};
    TextBox E9 {*this, "E9", 1};
    TextBox E0 {*this, "E0", 1};
    CommandButton cmdPrintResponse {*this, "cmdPrintResponse", "Click to print evaluation form"};
    CommandButton cmdLetAnswer {*this, "cmdLetAnswer", captions::LetAnswer};
    CommandButton cmdInvite {*this, "cmdInvite", captions::Invite};
    CommandButton cmdPrintReports {*this, "cmdPrintReports", "&Print Reports"};
    CommandButton cmdExit {*this, "cmdExit", "&Main Menu"};

    // The boxes in question order, E1 ... E9, E0.
    AnswerBoxes answers {{&E1, &E2, &E3, &E4, &E5, &E6, &E7, &E8, &E9, &E0}, [this] { beep(); }};
    DoubleKeying keying {*this, answers};

private:
    void showIndividual();
    void showJob();
    void lookUpIdentifier();
    void printBlankForm();
    std::optional<ScreenHandOver> handOver();
    void printReports();
    // Where the focus rests when no box asks for it: the identifier, or the
    // job's name when the identifier is hidden.
    Control& firstEntry();

    // The question labels, lblE1 ... lblE0, as the question table gives them.
    std::array<std::unique_ptr<Label>, OperationalQuestionCount> m_questions;
};

} // namespace tav
