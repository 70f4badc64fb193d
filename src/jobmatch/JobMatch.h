#pragma once

#include "forms/Form.h"
#include "jobmatch/JobItems.h"
#include "printform/ResponseButtons.h"
#include "questionnaire/AnswerGrid.h"
#include "questionnaire/DoubleKeying.h"
#include "questionnaire/Messages.h"

namespace tav {

// Job profile entry: a job title and how important each of 40 traits is to
// the job. The ratings are scored like a person's answers and the profile
// goes to JOB.DAT for the job report.
inline constexpr const char* JobInstruction
    = "On a scale of 1 to 5, indicate HOW IMPORTANT THIS TRAIT IS TO THIS JOB.";
// The job's questionnaire as the one who knows the job sees it: only the
// items the job's profile cannot do without must be answered.
Questionnaire jobQuestionnaire();

class JobMatch : public Form {
public:
    explicit JobMatch(Program& program);
    void activate() override;
    // Fills the form with a sheet answered through a link, as its invitation
    // and answers have it, ready to print.
    void takeReceived(const ReceivedSheet& sheet);

    Label lblJobTitle {*this, "lblJobTitle", "JOB TITLE:"};
    TextBox txtJobTitle {*this, "txtJobTitle", 30};
    Label lblInstruction1 {*this, "lblInstruction1", JobInstruction};
    Label lblInstruction2 {*this, "lblInstruction2", "Please use the following as a guide:"};
    Label lblInstruction3 {*this, "lblInstruction3", captions::RatingScale};
    AnswerGrid answers;
    DoubleKeying keying {*this, answers.boxes()};
    CommandButton cmdPrintReports {*this, "cmdPrintReports", "&Print Reports"};
    static constexpr const char* PrintBlankJobForm = "Click to print Job Match form";
    CommandButton cmdPrintResponse {*this, "cmdPrintResponse", PrintBlankJobForm};
    CommandButton cmdLetAnswer {*this, "cmdLetAnswer", captions::LetAnswer};
    CommandButton cmdInvite {*this, "cmdInvite", captions::Invite};
    CommandButton cmdExit {*this, "cmdExit", "&Main Menu"};

private:
    void upperCaseTitle();
    void checkJobTitle();
    void printBlankForm();
    std::optional<ScreenHandOver> handOver();
    void printReports();
};

} // namespace tav
