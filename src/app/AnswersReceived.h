#pragma once

#include "forms/Form.h"
#include "records/Invitations.h"

#include <string>
#include <vector>

namespace tav {

// The questionnaires people answered through the links they were sent,
// oldest first: the operator opens one in its response form, which scores
// and prints it as if it had been keyed, or discards one not to be scored.
class AnswersReceived : public Form {
public:
    explicit AnswersReceived(Program& program);
    void activate() override;

    Label lblReceived {*this, "lblReceived", ""};
    Table tblReceived {*this, "tblReceived", {"Received", "Questionnaire", "Name", "Job title"}};
    CommandButton cmdOpen {*this, "cmdOpen", "&Open"};
    CommandButton cmdDiscard {*this, "cmdDiscard", "&Discard..."};
    CommandButton cmdMenu {*this, "cmdMenu", "&Main Menu"};

private:
    void list();
    void open();
    void discard();

    std::vector<ReceivedSheet> m_sheets;
};

// "1 answer received", "3 answers received"
std::string answersReceived(std::size_t count);
// The questionnaire's name as the operator knows it: "Primary", "Job" ...
std::string questionnaireName(InvitedForm form);

} // namespace tav
