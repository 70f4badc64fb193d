#pragma once

#include "batch/BatchCommands.h"
#include "records/Invitations.h"

#include <memory>
#include <ostream>
#include <string>

namespace tav {

struct InviteOptions {
    std::string identifier = {};
    InvitedForm form = InvitedForm::Primary;
    std::string name = {};
    std::string job = {};
};

// `tavolin invite`: makes an invitation as the form's button does, after the
// same refusals (an identifier too short; for the stress questionnaire a
// person not on file; for a job, no title), and prints its link. 0, or 1
// with the reason on err.
int runInvite(const InviteOptions& options, const BatchPorts& ports, std::ostream& out, std::ostream& err);

} // namespace tav
