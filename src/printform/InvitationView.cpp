/*
 * Makes invitations to answer by link and shows them. invite() dates the invitation from the
 * program's clock, opens the invitation store kept with the histories and records the invitation
 * there. It then opens InvitationView over the calling form, with a link built from the serve
 * address and the new token. A reason in why, from either step, becomes a message instead of the
 * view.
 */
#include "printform/InvitationView.h"

#include "platform/Clock.h"
#include "platform/Ui.h"
#include "runtime/Program.h"
#include "store/HistoryStores.h"

namespace tav {

void invite(Form& form, Invitation invitation)
{
    Program& p = form.program();
    const std::string today = p.clock().today();
    // made holds today's ISO date and the time of day; expires is the date
    // settings().invitationDays after today.
    invitation.made = isoDate(today) + " " + p.clock().timeOfDay();
    invitation.expires = daysAfter(today, p.settings().invitationDays);
    std::string why;
    const std::unique_ptr<InvitationStore> store = openInvitations(p.files(), p.settings().history, why);
    MadeInvitation made;
    if (store) {
        if (Result kept = makeInvitation(*store, invitation, made); !kept)
            why = "The invitation could not be kept (" + kept.error() + ").  No link was made.";
    }
    // A non-empty why, from opening the store or from keeping the invitation, stops here before
    // any link is shown.
    if (!why.empty()) {
        p.ui().message(why);
        return;
    }
    p.showOver<InvitationView>(&form).show(invitation, invitationLink(p.settings().serveAddress, made.token));
}

InvitationView::InvitationView(Program& program)
    : Form(program, "InvitationView", "Invitation to Answer")
{
    txtLink.setLocked(true);
    cmdCopyLink.onClick = [this] {
        this->program().ui().copyText(txtLink.text());
        this->program().ui().status("The link is on the clipboard.");
    };
    cmdClose.setCancel(true);
    cmdClose.onClick = [this] { this->program().unload(*this); };
    using namespace layout;
    setLayout(column({paragraph(lblFor), row({item(txtLink), item(cmdCopyLink)}), item(lblScan),
        row({stretch(), item(picLink), stretch()}), paragraph(lblExpires),
        row({stretch(), item(cmdClose)})}));
}

void InvitationView::activate()
{
    setFocus(cmdCopyLink);
}

void InvitationView::show(const Invitation& invitation, const std::string& link)
{
    // A job invitation names the job; otherwise the person's name is used, or "the person" when no
    // name was given.
    const std::string who = invitation.form == InvitedForm::Job
        ? "the one who knows the job " + invitation.job
        : invitation.name.empty() ? std::string("the person")
                                  : invitation.name;
    lblFor.setCaption("Send this link to " + who + ".  It opens the questionnaire on a phone or a computer.");
    txtLink.setText(link);
    picLink.setText(link);
    lblExpires.setCaption("The link can be used once, until " + invitation.expires
        + ".  It is shown only now: copy it before you close this window.");
}

} // namespace tav
