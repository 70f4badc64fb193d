#pragma once

#include "forms/Form.h"
#include "records/Identifier.h"

namespace tav {

// Asks, over the job report's print form, whose fit with the job to print:
// the identifier of a person in the primary history.
class MatchPerson : public Form {
public:
    explicit MatchPerson(Program& program);
    void activate() override;

    Label lblSSN {*this, "lblSSN", "SSN or ID#:"};
    TextBox txtSSN {*this, "txtSSN", IdentifierLength};
    CommandButton cmdMatch {*this, "cmdMatch", "&Match"};
    CommandButton cmdCancel {*this, "cmdCancel", "&Cancel"};

private:
    void match();
};

} // namespace tav
