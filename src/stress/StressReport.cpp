/*
 * The stress response form takes an identifier, looks the person up in the history, and takes 40
 * ratings. The ratings are keyed under the verification mode from the settings, or come from a
 * sheet received through an invitation. printReport scores them and writes the working record from
 * the found person's primary profile and the stress profile. It then moves to PrintStress with the
 * received invitation's key. handOver gives the questionnaire to be answered on screen instead.
 * m_person and m_unreadable hold the last look-up's outcome, and both printing and handing over
 * first check that m_person belongs to the identifier now in the box.
 */
#include "stress/StressReport.h"

#include "codec/Cp1252.h"
#include "platform/Files.h"
#include "platform/Ui.h"
#include "printform/ReportRun.h"
#include "printform/ResponseButtons.h"
#include "questionnaire/KeyFilters.h"
#include "questionnaire/Notices.h"
#include "questionnaire/Scoring.h"
#include "runtime/Navigation.h"
#include "runtime/Program.h"
#include "stress/PrintStress.h"
#include "stress/StressItems.h"
#include "stress/StressWorkingRecord.h"

namespace tav {

StressReport::StressReport(Program& program)
    : Form(program, "StressReport", "TAV  Stress Evaluation System")
    , answers(*this, StressItemTable, [&program] { program.ui().beep(); })
{
    txtSSN.keyFilter = identifierKey;
    // Fires on every change; lookUpIdentifier itself waits until the identifier has its full
    // length.
    txtSSN.onChange = [this] { lookUpIdentifier(); };
    txtName1.setLocked(true);
    txtName1.setGrey(true);
    answers.box(0).onFocusEnter = [this] { txtSSN.setText(upperCase(txtSSN.text())); };
    answers.setAfterLast(cmdPrintReports);
    const ResponseButtons buttons {
        cmdPrintReports, cmdPrintResponse, cmdExit, keying, &cmdLetAnswer, &cmdInvite};
    keying.setMode(program.settings().verification);
    // Keeps the person fixed while ratings are keyed, so the ratings cannot end up beside another
    // identifier.
    keying.lockWhileKeying({&txtSSN, &txtName1});
    // As on paper, any rating may be left blank.
    keying.acceptBlanks();
    wireResponseButtons(
        *this, buttons, [this] { printReport(); }, [this] { printBlankForm(); },
        [this] { return handOver(); });

    using namespace layout;
    setLayout(column(
        {row({item(lblSSN), item(txtSSN), item(lblName), item(txtName1), stretch()}), item(lblInstruction1),
            item(lblInstruction2), item(lblInstruction3), group({}, {answers.layout()}), buttons.layout()}));
}

void StressReport::activate()
{
    setFocus(txtSSN);
    // Each activation drops any working record left from an earlier report, so PrintStress finds
    // only what this form writes next.
    program().files().remove(WorkingRecordFile);
}

void StressReport::takeReceived(const ReceivedSheet& sheet)
{
    txtSSN.setText(sheet.invitation.identifier);
    takeReceivedAnswers(keying, sheet);
    setFocus(cmdPrintReports);
}

void StressReport::lookUpIdentifier()
{
    // A partial identifier leaves m_person as it was; the identifier comparison in handOver and
    // printReport guards against that stale person.
    if (txtSSN.text().size() < IdentifierLength)
        return;
    Program& p = program();
    const auto found = findPerson(p.history(), txtSSN.text(), PersonMatch::Last, m_unreadable);
    // Assigned before any check, so each full-length look-up replaces the earlier person with this
    // look-up's result.
    m_person = found;
    if (!m_unreadable.empty()) {
        p.ui().message(messages::historyUnreadable(m_unreadable));
        return;
    }
    if (!found) {
        p.showOver<NotFoundMain>(this);
        return;
    }
    txtName1.setText(found->PersonName);
    // Makes this person the current one; PrintStress heads the report with tav.PersonName().
    p.tav().setPerson(found->PersonId, found->PersonName);
    setFocus(answers.box(0));
}

void StressReport::refuseUnfound()
{
    setFocus(txtSSN);
    // A history that cannot be read says nothing of whether the person is on it.
    if (!m_unreadable.empty())
        program().ui().message(messages::historyUnreadable(m_unreadable));
    else
        program().showOver<NotFoundMain>(this);
}

void StressReport::printBlankForm()
{
    TAVRoutines& tav = program().tav();
    printBlankQuestionnaire(cmdPrintResponse, tav, tav.PrimaryLibraryFile, "~100");
    setFocus(txtSSN);
}

// The ratings are of how other people see the person, and each item says so;
// as on paper, an item may be left unanswered.
std::optional<ScreenHandOver> StressReport::handOver()
{
    if (txtSSN.text().size() < IdentifierLength) {
        program().ui().beep();
        setFocus(txtSSN);
        return std::nullopt;
    }
    // Same guard as printReport: no person, or one found for another identifier, is refused with
    // the reason refuseUnfound gives.
    if (!m_person || m_person->PersonId != txtSSN.text()) {
        refuseUnfound();
        return std::nullopt;
    }
    return ScreenHandOver {
        stressQuestionnaire(), txtName1.text(), {InvitedForm::Stress, txtSSN.text(), txtName1.text()}};
}

Questionnaire stressQuestionnaire()
{
    Questionnaire questionnaire
        = gridQuestionnaire(StressItemTable, {StressInstruction}, "As other people see you:");
    // Every item is optional, matching keying.acceptBlanks() for answers keyed on this form.
    for (QuestionnaireItem& item : questionnaire.items)
        item.required = false;
    return questionnaire;
}

void StressReport::printReport()
{
    Program& p = program();
    Ui& ui = p.ui();
    if (txtSSN.text().size() < IdentifierLength) {
        ui.beep();
        setFocus(txtSSN);
        return;
    }
    // Without a person found for this very identifier the page would compare
    // the ratings with somebody else's profile, or with none.
    if (!m_person || m_person->PersonId != txtSSN.text()) {
        refuseUnfound();
        return;
    }
    // Nothing happens until the keying reports itself settled.
    if (!keying.settled())
        return;
    ScoringResult result = scoreAnswers(answers.answers());
    // A tampering verdict leaves for the main menu before any working record is written.
    if (result.verdict == ScoreVerdict::Tampering) {
        ui.message(messages::Tampering);
        toMainMenu(*this);
        return;
    }
    const StressWorkingRecord record
        = StressWorkingRecord::of(*m_person, result.score.profile, p.clock().today());
    // A failed write keeps the operator on this form with the failure shown; PrintStress is never
    // reached.
    if (Result written = p.files().replace(WorkingRecordFile, record.encode()); !written) {
        ui.message(messages::storeFailure(WorkingRecordFile, written));
        return;
    }
    // No history keeps these answers: they stay received until printed.
    const std::string received = keying.receivedKey();
    p.moveTo<PrintStress>(*this).receivedKey = received;
}

} // namespace tav
