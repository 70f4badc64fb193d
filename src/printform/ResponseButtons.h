#pragma once

#include "forms/Layout.h"
#include "questionnaire/Respondent.h"
#include "records/Invitations.h"

#include <functional>
#include <optional>
#include <string>

namespace tav {

class CommandButton;
class DoubleKeying;
class Form;
class Program;
class ReportRun;
class TextBox;

// The buttons every response form ends with, and the double keying's line
// above them.
struct ResponseButtons {
    CommandButton& printReports;
    CommandButton& printBlank;
    CommandButton& exit;
    DoubleKeying& keying;
    // "Let the Person Answer...", on a form a person answers on the screen.
    CommandButton* letAnswer = nullptr;
    // "Invite to Answer...", on a form a person may answer through a link.
    CommandButton* invite = nullptr;

    // Their row at the foot of the form: the blank questionnaire button
    // apart on the left.
    LayoutNode layout() const;
};

// "Both keyings of the sheet were discarded.  Nothing was stored."
extern const char* const KeyingsDiscarded;

// What a person answering on the screen is handed: the form's questionnaire
// and the person's name; and what an invitation to answer it elsewhere
// holds, but for its dates.
struct ScreenHandOver {
    Questionnaire questionnaire;
    std::string personName;
    Invitation invited = {};
};

// The answer button's tool tip: how the operator takes the screen back.
extern const char* const LetAnswerTip;

// Wires a response form's buttons: the print button runs `printReports`
// (unless a third keying still has a marked box to key),
// the blank questionnaire button `printBlank`, and the Main Menu button,
// the cancel button (Esc), leaves for the main menu, discarding a keying
// under way (and saying so). Where the form has the answer button, it asks
// handOver for what to show (nullopt once the form refused, having said why),
// hands the screen to the person, and puts their answers in the boxes when
// the operator takes it back. Where it has the invite button, the same
// handOver gives the invitation, kept with the histories, its link shown.
void wireResponseButtons(Form& form, const ResponseButtons& buttons, std::function<void()> printReports,
    std::function<void()> printBlank, std::function<std::optional<ScreenHandOver>()> handOver = {});

// Puts the answers a person gave through a link in the form's boxes, as if
// given on the screen here; the form fills its heading from the invitation
// first. The invitation is settled once the form keeps them (settleReceived).
void takeReceivedAnswers(DoubleKeying& keying, const ReceivedSheet& sheet);
// Removes the invitation key names, with its answers; why not, or empty.
std::string removeInvitation(Program& program, const std::string& key);
// Removes the invitation `key` names (none when empty), with its answers,
// once what they gave is kept for good, so that they are not scored twice. A
// store that will not let it go is said; what was kept stays kept.
void settleReceived(Program& program, const std::string& key);
// The form has stored the answers it holds in the history: settles the
// invitation they came back through, if they came through one.
void settleReceived(Form& form, DoubleKeying& keying);
// A print form's report of answers received, which no history keeps: their
// invitation is settled once the report is printed on paper or to a PDF
// (receivedKey then emptied). A report on the screen keeps nothing, so they
// stay received, to be opened again.
void settleOncePrinted(Program& program, const ReportRun& run, std::string& receivedKey);
// Puts text in a heading box as a received sheet has it, without the box's
// reaction to the operator's typing (a look-up that would ask what to do).
void fillQuietly(TextBox& box, const std::string& text);

} // namespace tav
