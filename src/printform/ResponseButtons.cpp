/*
 * Wires a response form's foot buttons and links received answers to their invitations. Printing
 * first passes the keying's empty-mark check, Main Menu discards a pending keying, and the answer
 * and invite buttons act only on what handOver returns. Answers from a link enter the keying like
 * screen answers, and settleReceived later removes their invitation.
 */
#include "printform/ResponseButtons.h"

#include "forms/Controls.h"
#include "platform/Ui.h"
#include "printform/InvitationView.h"
#include "printform/ReportRun.h"
#include "questionnaire/DoubleKeying.h"
#include "respondent/RespondentView.h"
#include "runtime/Navigation.h"
#include "runtime/Program.h"
#include "store/HistoryStores.h"

#include <utility>

namespace tav {

const char* const KeyingsDiscarded = "Both keyings of the sheet were discarded.  Nothing was stored.";
const char* const LetAnswerTip = "Hands the screen to the person to answer the questionnaire.  Ctrl+Shift+O "
                                 "takes it back once they finish.";

LayoutNode ResponseButtons::layout() const
{
    using namespace layout;
    std::vector<LayoutNode> left {item(printBlank)};
    if (letAnswer)
        left.push_back(item(*letAnswer));
    if (invite)
        left.push_back(item(*invite));
    left.insert(left.end(), {stretch(), item(printReports), item(exit)});
    return column({keying.layout(), row(std::move(left))});
}

void wireResponseButtons(Form& form, const ResponseButtons& buttons, std::function<void()> printReports,
    std::function<void()> printBlank, std::function<std::optional<ScreenHandOver>()> handOver)
{
    DoubleKeying& keying = buttons.keying;
    // A marked box left empty in the third keying is refused before the
    // form's own checks, so every form sends the operator to that box
    // rather than to a refusal meant for a first keying.
    buttons.printReports.onClick = [&keying, printReports = std::move(printReports)] {
        if (!keying.refusesEmptyMarks())
            printReports();
    };
    buttons.printBlank.onClick = std::move(printBlank);
    buttons.exit.setCancel(true);
    buttons.exit.onClick = [&form, &keying] {
        if (keying.pending()) {
            keying.reset();
            form.program().ui().message(KeyingsDiscarded);
        }
        toMainMenu(form);
    };
    // handOver is copied here, not moved, because the answer button below needs it too.
    if (buttons.invite)
        buttons.invite->onClick = [&form, handOver] {
            if (std::optional<ScreenHandOver> given = handOver())
                invite(form, given->invited);
        };
    if (!buttons.letAnswer)
        return;
    buttons.letAnswer->setToolTip(LetAnswerTip);
    buttons.letAnswer->onClick = [&form, &keying, handOver = std::move(handOver)] {
        std::optional<ScreenHandOver> given = handOver();
        if (!given)
            return;
        Program& program = form.program();
        program.show<RespondentView>().start(std::move(given->questionnaire), given->personName,
            [&program, &form, &keying](const RespondentAnswers& answers) {
                keying.takeScreenAnswers(answers);
                program.ui().formReturnedTo(form);
            });
    };
}

void takeReceivedAnswers(DoubleKeying& keying, const ReceivedSheet& sheet)
{
    // Only the sheet's answers and its key are passed on; the second field of RespondentAnswers is
    // left empty.
    keying.takeScreenAnswers(RespondentAnswers {sheet.answers.answers, {}}, sheet.key);
}

std::string removeInvitation(Program& program, const std::string& key)
{
    std::string why;
    // A failed settle replaces why with its error. When the store does not open, why holds
    // whatever openInvitations left in it.
    if (const std::unique_ptr<InvitationStore> store
        = openInvitations(program.files(), program.settings().history, why))
        if (Result settled = store->settle(key); !settled)
            why = settled.error();
    return why;
}

void settleReceived(Program& program, const std::string& key)
{
    // An empty key means the answers did not come through an invitation.
    if (key.empty())
        return;
    if (const std::string why = removeInvitation(program, key); !why.empty())
        program.ui().message("The answers are kept, but they could not be taken off the answers received ("
            + why + ").  Discard them there, so that they are not scored twice.");
}

void settleReceived(Form& form, DoubleKeying& keying)
{
    settleReceived(form.program(), keying.receivedKey());
    // The key is forgotten even when removal failed, since the message has already told the
    // operator to discard the answers by hand.
    keying.forgetReceived();
}

void settleOncePrinted(Program& program, const ReportRun& run, std::string& receivedKey)
{
    // Screen reports settle nothing and leave receivedKey as it is, so a later printed report of
    // the same answers still settles them.
    if (!run.toScreen())
        settleReceived(program, std::exchange(receivedKey, {}));
}

void fillQuietly(TextBox& box, const std::string& text)
{
    // The handler is taken out and put back around setText, so filling the box never triggers it,
    // and whatever handler was set is kept.
    std::function<void()> reaction = std::exchange(box.onChange, nullptr);
    box.setText(text);
    box.onChange = std::move(reaction);
}

} // namespace tav
