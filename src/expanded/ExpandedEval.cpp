#include "expanded/ExpandedEval.h"

#include "codec/Cp1252.h"
#include "expanded/ExpandedItems.h"
#include "expanded/ExpandedScoring.h"
#include "expanded/PrintExpanded.h"
#include "platform/Files.h"
#include "platform/LineBlocks.h"
#include "platform/Ui.h"
#include "printform/ReportRun.h"
#include "printform/ResponseButtons.h"
#include "questionnaire/KeyFilters.h"
#include "questionnaire/Notices.h"
#include "records/ExpandedRecord.h"
#include "runtime/Navigation.h"
#include "runtime/Program.h"

namespace tav {

ExpandedEval::ExpandedEval(Program& program)
    : Form(program, "ExpandedEval", "TAV  Expanded Evaluation System")
    , answers(*this, ExpandedItems, [&program] { program.ui().beep(); })
{
    txtSSN.keyFilter = identifierKey;
    txtSSN.onChange = [this] { lookUpIdentifier(); };
    txtName1.setLocked(true);
    // Identifiers are upper-cased as typed, so this changes nothing and starts
    // no second lookup; it stays for text that reached the box otherwise.
    answers.box(7).onFocusEnter = [this] { txtSSN.setText(upperCase(txtSSN.text())); };
    answers.onFirstItem = [this] { NewAnswers = 1; };
    answers.setAfterLast(cmdPrintReports);
    const ResponseButtons buttons {
        cmdPrintReports, cmdPrintResponse, cmdExit, keying, &cmdLetAnswer, &cmdInvite};
    keying.setMode(program.settings().verification);
    keying.lockWhileKeying({&txtSSN, &txtName1});
    wireResponseButtons(
        *this, buttons, [this] { printReports(); }, [this] { printBlankForm(); },
        [this] { return screenHandOver(); });

    using namespace layout;
    setLayout(column(
        {row({item(lblSSN), item(txtSSN), item(lblName), bold(txtName1), stretch()}), item(lblInstruction1),
            item(lblInstruction2), bold(lblInstruction3), group({}, {answers.layout()}), buttons.layout()}));
}

void ExpandedEval::activate()
{
    Program& p = program();
    // Back from a notice the answers on the form still count (NewAnswers is
    // left as it is): they are scored unless they were stored already.
    setFocus(txtSSN);
    p.files().remove(WorkingRecordFile);
}

void ExpandedEval::takeReceived(const ReceivedSheet& sheet)
{
    // The person is looked up as keying the identifier does: the report
    // builds on their primary evaluation.
    txtSSN.setText(sheet.invitation.identifier);
    takeReceivedAnswers(keying, sheet);
    setFocus(cmdPrintReports);
}

void ExpandedEval::lookUpIdentifier()
{
    if (txtSSN.text().size() < IdentifierLength)
        return;
    Program& p = program();
    std::string unreadable;
    const auto found = findPerson(p.history(), txtSSN.text(), PersonMatch::Last, unreadable);
    if (!unreadable.empty()) {
        p.ui().message(messages::historyUnreadable(unreadable));
        return;
    }
    if (!found) {
        p.showOver<NotFoundMain>(this);
        return;
    }
    keepPerson(*found);
    setFocus(answers.box(0));
}

// The person and primary profile found become the program's current ones,
// which the report form falls back on where its working record falls short.
void ExpandedEval::keepPerson(const HistoryRecord& found)
{
    keepExpandedPerson(program().tav(), found);
    txtName1.setText(found.PersonName);
}

void ExpandedEval::printBlankForm()
{
    TAVRoutines& tav = program().tav();
    printBlankQuestionnaire(cmdPrintResponse, tav, tav.SecondLibraryFile, "~027");
    setFocus(txtSSN);
}

std::optional<ScreenHandOver> ExpandedEval::screenHandOver()
{
    if (txtSSN.text().size() < IdentifierLength) {
        refuse(messages::ShortIdentifierOnPrint);
        return std::nullopt;
    }
    txtSSN.setText(upperCase(txtSSN.text()));
    return ScreenHandOver {
        expandedQuestionnaire(), txtName1.text(), {InvitedForm::Expanded, txtSSN.text(), txtName1.text()}};
}

Questionnaire expandedQuestionnaire()
{
    return gridQuestionnaire(ExpandedItems, {captions::RateYourself});
}

void ExpandedEval::printReports()
{
    if (NewAnswers == 1)
        score();
    else
        reprint();
}

void ExpandedEval::refuse(const char* message)
{
    program().ui().beep();
    program().ui().message(message);
    setFocus(txtSSN);
}

void ExpandedEval::score()
{
    Program& p = program();
    if (txtSSN.text().size() < IdentifierLength) {
        refuse(messages::ShortIdentifierOnPrint);
        return;
    }
    if (answers.anyEmpty()) {
        refuse(messages::AllDataRequired);
        return;
    }
    if (!keying.settled())
        return;
    const ExpandedScoring scored = scoreExpanded(answers.answers());
    if (scored.verdict == ScoreVerdict::Tampering) {
        p.ui().message(messages::Tampering);
        toMainMenu(*this);
        return;
    }
    const ExpandedRecord record {txtSSN.text(), scored.result, p.clock().today(), txtName1.text()};
    const ExpandedAssembly found = assembleExpandedWorkingRecord(
        linesOfPerson(p.history(), History::Primary, txtSSN.text()).get(), record, txtSSN.text());
    // The working record is written first and the evaluation appended last,
    // so a failure of either leaves nothing stored, as the message says. The
    // evaluation is stored even when the hand-over finds no primary one.
    if (found.working && !writeWorkingRecord(*found.working))
        return;
    if (Result appended = p.history().append(History::Expanded, record.encode()); !appended) {
        if (found.working)
            p.files().remove(WorkingRecordFile);
        p.ui().message(messages::storeFailure(p.history(), History::Expanded, appended));
        return;
    }
    // The answers are kept now: a press that follows reprints this record
    // rather than store the same evaluation twice.
    NewAnswers = 0;
    settleReceived(*this, keying);
    showHandOver(found);
}

void ExpandedEval::reprint()
{
    auto expandedHistory = linesOfPerson(program().history(), History::Expanded, txtSSN.text());
    if (!expandedHistory) {
        // No expanded evaluation was stored yet: the answers on the form count.
        score();
        return;
    }
    auto found = lastExpandedRecordOf(*expandedHistory, txtSSN.text());
    if (expandedHistory->failed()) {
        // It opened but could not be read (a folder, a disk error): as good as none.
        score();
        return;
    }
    if (!found) {
        program().ui().message(messages::ItemNotInHistory);
        setFocus(txtSSN);
        return;
    }
    txtName1.setText(found->PersonName);
    handOver();
}

void ExpandedEval::handOver()
{
    Program& p = program();
    const ExpandedAssembly found
        = assembleExpandedWorkingRecord(linesOfPerson(p.history(), History::Primary, txtSSN.text()).get(),
            linesOfPerson(p.history(), History::Expanded, txtSSN.text()).get(), txtSSN.text());
    if (!found.working || writeWorkingRecord(*found.working))
        showHandOver(found);
}

bool writeExpandedWorkingRecord(Program& program, const ExpandedWorkingRecord& working)
{
    Result written = program.files().replace(WorkingRecordFile, working.encode());
    if (!written)
        program.ui().message(messages::storeFailure(WorkingRecordFile, written));
    return static_cast<bool>(written);
}

void keepExpandedPerson(TAVRoutines& tav, const HistoryRecord& found)
{
    tav.setPerson(found.PersonId, found.PersonName, handedOver(found.profile));
}

bool ExpandedEval::writeWorkingRecord(const ExpandedWorkingRecord& working)
{
    return writeExpandedWorkingRecord(program(), working);
}

// Goes on to the report form with the working record written, or tells
// that the person has no primary evaluation.
void ExpandedEval::showHandOver(const ExpandedAssembly& found)
{
    if (found.person)
        keepPerson(*found.person);
    if (found.working)
        program().moveTo<PrintExpanded>(*this);
    else
        program().showOver<NotFound>(this);
}

} // namespace tav
