/*
 * Drives the job match form: a job title plus 40 trait ratings entered through a double-keyed
 * answer grid. Its buttons print the blank paper form, hand the questionnaire to someone who knows
 * the job, or print reports. printReports checks the three required boxes and the keying, scores
 * the ratings, writes the job profile file and moves to the job report form with the received key.
 * jobQuestionnaire builds the matching questionnaire with only those three items required.
 */
#include "jobmatch/JobMatch.h"

#include "codec/Cp1252.h"
#include "jobmatch/JobProfile.h"
#include "jobmatch/PrintJobReport.h"
#include "platform/Files.h"
#include "platform/Ui.h"
#include "printform/ReportRun.h"
#include "printform/ResponseButtons.h"
#include "questionnaire/KeyFilters.h"
#include "questionnaire/Scoring.h"
#include "records/HistoryRecord.h"
#include "runtime/Navigation.h"
#include "runtime/Program.h"

#include <algorithm>

namespace tav {
namespace {

    // The boxes a job sheet needs, in item order: L1 (item 2), P1 (item 3), E1 (item 10).
    constexpr int RequiredItems[] = {1, 2, 9};

} // namespace

// The grid beeps through the program's user interface on a rejected entry.
JobMatch::JobMatch(Program& program)
    : Form(program, "JobMatch", "TAV  Job Match System")
    , answers(*this, JobItemTable, [&program] { program.ui().beep(); })
{
    txtJobTitle.keyFilter = nameKey;
    // Entering the first rating box upper-cases the title typed so far.
    answers.box(0).onFocusEnter = [this] { upperCaseTitle(); };
    // Reaching the print button with no title beeps and sends focus back to the title.
    cmdPrintReports.onFocusEnter = [this] { checkJobTitle(); };
    answers.setAfterLast(cmdPrintReports);
    const ResponseButtons buttons {
        cmdPrintReports, cmdPrintResponse, cmdExit, keying, &cmdLetAnswer, &cmdInvite};
    keying.setMode(program.settings().verification);
    keying.lockWhileKeying({&txtJobTitle});
    // Blanks are accepted for every item except indices 1, 2 and 9.
    keying.acceptBlanks(
        [](int item) { return std::ranges::find(RequiredItems, item) == std::end(RequiredItems); });
    wireResponseButtons(
        *this, buttons, [this] { printReports(); }, [this] { printBlankForm(); },
        [this] { return handOver(); });

    using namespace layout;
    setLayout(column({row({item(lblJobTitle), item(txtJobTitle), stretch()}), item(lblInstruction1),
        item(lblInstruction2), item(lblInstruction3), group({}, {answers.layout()}), buttons.layout()}));
}

void JobMatch::activate()
{
    // Each activation starts empty and removes the working record file.
    txtJobTitle.setText("");
    keying.reset();
    answers.clear();
    setFocus(txtJobTitle);
    program().files().remove(WorkingRecordFile);
}

void JobMatch::takeReceived(const ReceivedSheet& sheet)
{
    txtJobTitle.setText(sheet.invitation.job);
    takeReceivedAnswers(keying, sheet);
    setFocus(cmdPrintReports);
}

void JobMatch::upperCaseTitle()
{
    txtJobTitle.setText(upperCase(txtJobTitle.text()));
}

void JobMatch::checkJobTitle()
{
    if (!txtJobTitle.text().empty()) {
        upperCaseTitle();
        return;
    }
    program().ui().beep();
    setFocus(txtJobTitle);
}

// The paper questionnaire: three blank lines, then its section, always on the
// printer.
void JobMatch::printBlankForm()
{
    TAVRoutines& tav = program().tav();
    tav::printBlankForm(cmdPrintResponse, PrintBlankJobForm, tav, tav.PrimaryLibraryFile, [&tav] {
        tav.setFontSize(10);
        tav.blankLines(3);
        tav.section("~098");
    });
    setFocus(txtJobTitle);
}

// The manager who knows the job answers; the view names the job. Only the
// items the job's profile cannot do without must be answered.
std::optional<ScreenHandOver> JobMatch::handOver()
{
    // With no title the hand-over stops: beep, message, focus on the title, and nullopt.
    if (txtJobTitle.text().empty()) {
        program().ui().beep();
        program().ui().message(messages::AllDataRequired);
        setFocus(txtJobTitle);
        return std::nullopt;
    }
    upperCaseTitle();
    return ScreenHandOver {
        jobQuestionnaire(), txtJobTitle.text(), {InvitedForm::Job, {}, {}, txtJobTitle.text()}};
}

Questionnaire jobQuestionnaire()
{
    Questionnaire questionnaire = gridQuestionnaire(JobItemTable, {JobInstruction});
    // Every item is made optional first, then only the three are marked required.
    for (QuestionnaireItem& item : questionnaire.items)
        item.required = false;
    // The indices are zero-based, so 1, 2 and 9 are items 2, 3 and 10.
    for (int item : RequiredItems)
        questionnaire.items[static_cast<std::size_t>(item)].required = true;
    return questionnaire;
}

void JobMatch::printReports()
{
    Program& p = program();
    Ui& ui = p.ui();
    const AnswerSheet sheet = answers.answers();
    if (!jobSheetComplete(sheet)) {
        ui.beep();
        ui.message(messages::AllDataRequired);
        // Focus goes to the first empty required box; with L1 filled and P1 empty it lands on item
        // index 2.
        for (int item : RequiredItems) {
            if (answers.box(item).text().empty()) {
                setFocus(answers.box(item));
                break;
            }
        }
        return;
    }
    // An unsettled keying stops here without scoring.
    if (!keying.settled())
        return;
    const ScoringResult result = scoreAnswers(answers.answers());
    if (result.verdict == ScoreVerdict::Tampering) {
        ui.message(messages::Tampering);
        toMainMenu(*this);
        return;
    }
    const JobProfile job = JobProfile::from(result.score, txtJobTitle.text());
    // A failed write shows the store failure and leaves the form as it is.
    if (Result written = p.files().replace(JobProfileFile, job.encode()); !written) {
        ui.message(messages::storeFailure(JobProfileFile, written));
        return;
    }
    // No history keeps these answers: they stay received until printed.
    const std::string received = keying.receivedKey();
    p.moveTo<PrintJobReport>(*this).receivedKey = received;
}

} // namespace tav
