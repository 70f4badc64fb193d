/*
 * The operational evaluation form: ten answers, 1 to 5, keyed either for a person found by
 * identifier or for a named job, then handed to the print form. Choosing individual or job shows
 * or hides the identifier. A full identifier looks up the person's earliest history record and
 * fills in the name. DoubleKeying checks the answers and locks whose sheet it is while keying.
 * printReports() needs every box filled and the keying settled; it writes the rating as a working
 * record and moves to PrintOperational with the received key. Sheets answered through a link
 * arrive through takeReceived(), and handOver() builds the questionnaire shown on screen.
 */
#include "operational/OperationalEval.h"

#include "codec/Cp1252.h"
#include "operational/OperationalRecord.h"
#include "operational/OperationalReport.h"
#include "operational/PrintOperational.h"
#include "platform/Files.h"
#include "platform/Ui.h"
#include "printform/ReportRun.h"
#include "printform/ResponseButtons.h"
#include "questionnaire/AnswerGrid.h"
#include "questionnaire/KeyFilters.h"
#include "questionnaire/Messages.h"
#include "questionnaire/Notices.h"
#include "records/HistoryRecord.h"
#include "runtime/Program.h"

namespace tav {

OperationalEval::OperationalEval(Program& program)
    : Form(program, "OperationalEval", "TAV  Operational Evaluation System")
{
    // Each question label is named "lbl" plus its box name from the question table, with the
    // table's text.
    for (std::size_t i = 0; i < OperationalQuestionCount; ++i)
        m_questions[i] = std::make_unique<Label>(
            *this, std::string("lbl") + OperationalQuestions[i].box, OperationalQuestions[i].label);
    for (int item = 0; item < answers.size(); ++item)
        answers.box(item).setToolTip("Enter 1-5, press TAB");
    txtSSN.keyFilter = identifierKey;
    txtName1.keyFilter = nameKey;
    optIndividual.onClick = [this] { showIndividual(); };
    optJob.onClick = [this] { showJob(); };
    txtSSN.onChange = [this] { lookUpIdentifier(); };
    // Entering the first answer box upper-cases the name typed so far.
    E1.onFocusEnter = [this] { txtName1.setText(upperCase(txtName1.text())); };
    // After the last box, the focus moves on to Print Reports.
    answers.setAfterLast(cmdPrintReports);
    const ResponseButtons buttons {
        cmdPrintReports, cmdPrintResponse, cmdExit, keying, &cmdLetAnswer, &cmdInvite};
    keying.setMode(program.settings().verification);
    // Which report the sheet is for decides whose it is: it stays as keyed.
    keying.lockWhileKeying({&txtSSN, &txtName1}, {&optIndividual, &optJob});
    wireResponseButtons(
        *this, buttons, [this] { printReports(); }, [this] { printBlankForm(); },
        [this] { return handOver(); });

    using namespace layout;
    std::vector<LayoutNode> questions;
    for (std::size_t i = 0; i < OperationalQuestionCount; ++i)
        questions.push_back(row(
            {itemCaption(*m_questions[i], static_cast<int>(i) + 1), item(answers.box(static_cast<int>(i)))}));
    setLayout(column({row({item(lblWhichReport), item(optIndividual), item(optJob), stretch()}),
        row({item(lblSSN), item(txtSSN), item(lblName), item(txtName1)}), paragraph(lblInstruction),
        group({}, {fields(std::move(questions))}), buttons.layout()}));
}

void OperationalEval::activate()
{
    Program& p = program();
    setFocus(txtSSN);
    // Any working record left from an earlier sheet is removed each time the form is activated.
    p.files().remove(WorkingRecordFile);
}

void OperationalEval::takeReceived(const ReceivedSheet& sheet)
{
    // Without an identifier the sheet is a job's, named as its invitation was.
    if (sheet.invitation.identifier.empty()) {
        optJob.select();
        txtName1.setText(sheet.invitation.name);
    } else {
        optIndividual.select();
        txtSSN.setText(sheet.invitation.identifier);
    }
    // The received answers then go through the same keying as typed ones.
    takeReceivedAnswers(keying, sheet);
    setFocus(cmdPrintReports);
}

void OperationalEval::showIndividual()
{
    lblSSN.setVisible(true);
    txtSSN.setVisible(true);
    lblName.setCaption("Name:");
}

void OperationalEval::showJob()
{
    lblSSN.setVisible(false);
    txtSSN.setVisible(false);
    lblName.setCaption("Job name/code:");
    setFocus(txtName1);
}

Control& OperationalEval::firstEntry()
{
    return txtSSN.visible() ? static_cast<Control&>(txtSSN) : txtName1;
}

void OperationalEval::lookUpIdentifier()
{
    // Every keystroke before the identifier is full is ignored; the lookup runs only once it
    // reaches full length.
    if (txtSSN.text().size() < IdentifierLength)
        return;
    Program& p = program();
    TAVRoutines& tav = p.tav();
    tav.CloseAllFiles();
    // Unlike the other forms, the person's earliest record names him here.
    std::string unreadable;
    const auto found = findPerson(p.history(), txtSSN.text(), PersonMatch::First, unreadable);
    if (!unreadable.empty()) {
        p.ui().message(messages::historyUnreadable(unreadable));
        return;
    }
    if (!found) {
        p.showOver<NotFoundMain>(this);
        return;
    }
    txtName1.setText(found->PersonName);
    // The person is also set on the shared routines, not only shown in the name box.
    tav.setPerson(found->PersonId, found->PersonName);
    setFocus(E1);
}

void OperationalEval::printBlankForm()
{
    TAVRoutines& tav = program().tav();
    printBlankQuestionnaire(cmdPrintResponse, tav, tav.SecondLibraryFile, OperationalQuestionnaireKey);
    setFocus(firstEntry());
}

// The person (or, for a job, the one who knows it) answers each question
// from the term on the left to the term on the right.
std::optional<ScreenHandOver> OperationalEval::handOver()
{
    // The name is upper-cased in place first, so the caption and the invitation carry the same
    // text.
    txtName1.setText(upperCase(txtName1.text()));
    return ScreenHandOver {operationalQuestionnaire(), txtName1.text(),
        {InvitedForm::Operational, txtSSN.text(), txtName1.text()}};
}

Questionnaire operationalQuestionnaire()
{
    Questionnaire questionnaire;
    questionnaire.instructions = {OperationalInstruction};
    questionnaire.answerWords = scaleWords(captions::RatingScale);
    for (const OperationalQuestion& question : OperationalQuestions)
        questionnaire.items.push_back(operationalItem(question));
    return questionnaire;
}

void OperationalEval::printReports()
{
    Program& p = program();
    // The first empty box takes the focus so the operator can fill it straight away.
    if (TextBox* empty = answers.firstEmpty()) {
        p.ui().beep();
        p.ui().message(messages::AllDataRequired);
        setFocus(*empty);
        return;
    }
    // An unsettled keying stops printing here, with no message from this form.
    if (!keying.settled())
        return;
    OperationalAnswers sheet {};
    // The sheet takes the answers in box order, E1 to E9 and then E0.
    for (int item = 0; item < answers.size(); ++item)
        sheet[static_cast<std::size_t>(item)] = answers.answer(item);
    const bool individual = optIndividual.selected();
    // A job has no identifier: the hidden box may still hold a person's.
    const OperationalRecord record {operationalRating(sheet), individual ? txtSSN.text() : "",
        txtName1.text(), individual ? IndividualEvaluation : JobEvaluation};
    p.tav().CloseAllFiles();
    // If the write fails, the message names the file and the form stays put.
    if (Result written = p.files().replace(OperationalWorkingFile, record.encode()); !written) {
        p.ui().message(messages::storeFailure(OperationalWorkingFile, written));
        return;
    }
    // No history keeps these answers: they stay received until printed.
    const std::string received = keying.receivedKey();
    // The key is read from the keying before moving on, then given to the print form's
    // receivedKey.
    p.moveTo<PrintOperational>(*this).receivedKey = received;
}

} // namespace tav
