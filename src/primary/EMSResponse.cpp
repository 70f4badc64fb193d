/*
 * The primary response form takes an identifier, name, job title and 40 answers, then either
 * scores newly typed answers or reprints the newest History record for the identifier. Typing a
 * full identifier looks it up in History and fills in the name and job title. NewAnswers is set
 * when the first answer item is entered and cleared on activation or after a store, and it picks
 * between score and reprint. Both paths end in store, which writes the working record and then
 * appends to History. Only when both succeed does it settle the double keying, clear NewAnswers
 * and move to PrintBasicReports, which reads that working record back.
 */
#include "primary/EMSResponse.h"

#include "codec/Cp1252.h"
#include "platform/Files.h"
#include "platform/LineBlocks.h"
#include "platform/Ui.h"
#include "primary/PrimaryItems.h"
#include "primary/PrimarySheet.h"
#include "primary/PrintBasicReports.h"
#include "printform/ReportRun.h"
#include "printform/ResponseButtons.h"
#include "questionnaire/KeyFilters.h"
#include "questionnaire/Messages.h"
#include "runtime/Navigation.h"
#include "runtime/Program.h"

namespace tav {

EMSResponse::EMSResponse(Program& program)
    : Form(program, "EMSResponse", "TAV  Primary Response Evaluation")
    , answers(*this, PrimaryItems, [&program] { program.ui().beep(); })
{
    // nameKey is the same test scorePrimarySheet uses to refuse characters, so a name typed here
    // passes that check.
    txtSSN.keyFilter = identifierKey;
    txtName1.keyFilter = nameKey;
    txtJobTitle.keyFilter = nameKey;
    // Runs on every edit; lookUpIdentifier returns at once until the identifier reaches its full
    // length.
    txtSSN.onChange = [this] { lookUpIdentifier(); };
    txtName1.onFocusEnter = [this] { checkIdentifierLength(); };
    // Upper-casing on entering the first answer box and the print button means both scoring and
    // hand-over see upper-case names.
    answers.box(0).onFocusEnter = [this] { upperCaseNames(); };
    cmdPrintReports.onFocusEnter = [this] { upperCaseNames(); };
    answers.onFirstItem = [this] { NewAnswers = 1; };
    // After the last answer, focus moves on to the print button.
    answers.setAfterLast(cmdPrintReports);
    const ResponseButtons buttons {
        cmdPrintReports, cmdPrintResponse, cmdExit, keying, &cmdLetAnswer, &cmdInvite};
    keying.setMode(program.settings().verification);
    keying.lockWhileKeying({&txtSSN, &txtName1, &txtJobTitle});
    // The third callback, handOver, returns no hand-over while the identifier is short.
    wireResponseButtons(
        *this, buttons, [this] { printReport(); }, [this] { printBlankForm(); },
        [this] { return handOver(); });

    using namespace layout;
    setLayout(column({row({item(lblSSN), item(txtSSN), item(lblName), item(txtName1), item(lblJobTitle),
                          item(txtJobTitle), stretch()}),
        item(lblInstruction1), item(lblInstruction2), item(lblInstruction3), group({}, {answers.layout()}),
        buttons.layout()}));
}

// The identifier is left as it was; only the name, job title, answers and keying state are reset.
void EMSResponse::activate()
{
    txtName1.setText("");
    txtJobTitle.setText("");
    keying.reset();
    answers.clear();
    NewAnswers = 0;
    setFocus(txtSSN);
    // Drops the working record left by an earlier store.
    program().files().remove(WorkingRecordFile);
}

void EMSResponse::takeReceived(const ReceivedSheet& sheet)
{
    fillQuietly(txtSSN, sheet.invitation.identifier);
    txtName1.setText(sheet.invitation.name);
    txtJobTitle.setText(sheet.invitation.job);
    takeReceivedAnswers(keying, sheet);
    setFocus(cmdPrintReports);
}

// The lookup fires when the identifier reaches IdentifierLength, for example on its ninth
// character. With PersonMatch::Last the newest record for the identifier is used. A found person
// fills the name and title and sends focus to print; no match clears both and sends focus to the
// name.
void EMSResponse::lookUpIdentifier()
{
    if (txtSSN.text().size() < IdentifierLength)
        return;
    std::string unreadable;
    const auto found = findPerson(program().history(), txtSSN.text(), PersonMatch::Last, unreadable);
    // An unreadable History leaves the name and title boxes as they were.
    if (!unreadable.empty()) {
        program().ui().message(messages::historyUnreadable(unreadable));
        return;
    }
    if (found) {
        txtName1.setText(found->PersonName);
        txtJobTitle.setText(found->JobTitle);
        program().ui().message(
            "ID# already exists in history file.  To use current data, click PRINT REPORT. "
            "To enter new data, click on first data item.  Whichever, please press "
            "ENTER now to continue.");
        setFocus(cmdPrintReports);
    } else {
        txtName1.setText("");
        txtJobTitle.setText("");
        setFocus(txtName1);
    }
}

void EMSResponse::checkIdentifierLength()
{
    if (txtSSN.text().size() >= IdentifierLength)
        return;
    program().ui().beep();
    program().ui().message(messages::ShortIdentifier);
    setFocus(txtSSN);
}

void EMSResponse::upperCaseNames()
{
    txtName1.setText(upperCase(txtName1.text()));
    txtJobTitle.setText(upperCase(txtJobTitle.text()));
}

void EMSResponse::printBlankForm()
{
    TAVRoutines& tav = program().tav();
    printBlankQuestionnaire(cmdPrintResponse, tav, tav.PrimaryLibraryFile, "~099");
    setFocus(txtSSN);
}

std::optional<ScreenHandOver> EMSResponse::handOver()
{
    // A short identifier refuses the hand-over and returns focus to the identifier.
    if (txtSSN.text().size() < IdentifierLength) {
        beep();
        program().ui().message(messages::ShortIdentifierOnPrint);
        setFocus(txtSSN);
        return std::nullopt;
    }
    upperCaseNames();
    return ScreenHandOver {primaryQuestionnaire(), txtName1.text(),
        {InvitedForm::Primary, txtSSN.text(), txtName1.text(), txtJobTitle.text()}};
}

Questionnaire primaryQuestionnaire()
{
    return gridQuestionnaire(PrimaryItems, {captions::RateYourself});
}

void EMSResponse::printReport()
{
    // NewAnswers is 1 only after item 1 was entered since the last store or clear; otherwise the
    // stored record is printed again.
    if (NewAnswers == 1)
        score();
    else
        reprint();
}

void EMSResponse::score()
{
    Program& p = program();
    PrimarySheet sheet {txtSSN.text(), txtName1.text(), txtJobTitle.text(), {}};
    for (int item = 0; item < AnswerGrid::Items; ++item)
        sheet.answers[static_cast<std::size_t>(item)] = answers.box(item).text();
    ScoredSheet scored = scorePrimarySheet(sheet, p.clock().today());
    // The sheet is keyed again once it would be taken as keyed; the
    // tampering test waits for the settled answers.
    const bool keyedRight = !scored.refusal || scored.refusal->rule == SheetRefusal::Rule::Tampering;
    // Other refusals are reported at once without waiting for the second keying.
    if (keyedRight && !keying.settled())
        return;
    if (!scored.refusal) {
        store(scored.record);
        return;
    }
    Ui& ui = p.ui();
    switch (scored.refusal->rule) {
    case SheetRefusal::Rule::Tampering:
        ui.message(messages::Tampering);
        // Tampering leaves the form for the main menu, so the focus step below is not reached.
        toMainMenu(*this);
        return;
    case SheetRefusal::Rule::EmptyAnswer:
    case SheetRefusal::Rule::InvalidAnswer:
        ui.beep();
        ui.message(messages::AllDataRequired);
        break;
    case SheetRefusal::Rule::IdentifierLength:
        ui.beep();
        ui.message(messages::ShortIdentifierOnPrint);
        break;
    default:
        // The boxes refuse such characters as they are typed; text put there
        // some other way is refused here.
        ui.beep();
        ui.message("Cannot score this sheet: " + scored.refusal->reason + ".");
        break;
    }
    setFocus(txtSSN);
}

// Builds a new record from the newest History profile but dated today with the current identifier,
// and stores it like a fresh score, so each reprint appends another History record.
void EMSResponse::reprint()
{
    std::string unreadable;
    const auto found = findPerson(program().history(), txtSSN.text(), PersonMatch::Last, unreadable);
    if (!unreadable.empty()) {
        program().ui().message(messages::historyUnreadable(unreadable));
        setFocus(txtSSN);
        return;
    }
    if (!found) {
        program().ui().message(messages::ItemNotInHistory);
        setFocus(txtSSN);
        return;
    }
    txtName1.setText(found->PersonName);
    txtJobTitle.setText(found->JobTitle);
    store({txtSSN.text(), found->profile, program().clock().today(), txtName1.text(), txtJobTitle.text()});
}

bool storeEvaluation(Program& p, const HistoryRecord& record)
{
    // The working record goes first and History last, so that "Nothing was
    // stored" is true whenever it is said: a History that could not take the
    // record takes the working record away again.
    const WorkingRecord working = WorkingRecord::of(record);
    // replace overwrites any earlier working record.
    if (Result written = p.files().replace(WorkingRecordFile, working.encode()); !written) {
        p.ui().message(messages::storeFailure(WorkingRecordFile, written));
        return false;
    }
    if (Result appended = p.history().append(History::Primary, record.encode()); !appended) {
        p.files().remove(WorkingRecordFile);
        p.ui().message(messages::storeFailure(p.history(), History::Primary, appended));
        return false;
    }
    return true;
}

void EMSResponse::store(const HistoryRecord& record)
{
    if (!storeEvaluation(program(), record))
        return;
    // Runs only after both writes succeeded.
    settleReceived(*this, keying);
    // Only now are the answers on the form safely kept; a failed save leaves
    // them to be scored again.
    NewAnswers = 0;
    program().moveTo<PrintBasicReports>(*this);
}

} // namespace tav
