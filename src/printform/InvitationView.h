#pragma once

#include "forms/Form.h"
#include "records/Invitations.h"

#include <string>

namespace tav {

// Makes an invitation to answer the form's questionnaire through a link:
// dated by the program's clock, kept with the histories, and its link shown
// over the form; says why where it cannot be kept.
void invite(Form& form, Invitation invitation);

// The link of an invitation just made, to send or to scan: shown once, as
// the token is kept nowhere.
class InvitationView : public Form {
public:
    explicit InvitationView(Program& program);
    void activate() override;
    void show(const Invitation& invitation, const std::string& link);

    Label lblFor {*this, "lblFor", ""};
    TextBox txtLink {*this, "txtLink"};
    CommandButton cmdCopyLink {*this, "cmdCopyLink", "Copy &Link"};
    // The link for a phone's camera, held up to the screen.
    Label lblScan {*this, "lblScan", "Or let the person scan it with their phone:"};
    QrCodeBox picLink {*this, "picLink"};
    Label lblExpires {*this, "lblExpires", ""};
    CommandButton cmdClose {*this, "cmdClose", "&Close"};
};

} // namespace tav
