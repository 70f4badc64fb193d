#include "primary/EMSResponse.h"

#include "app/Navigation.h"
#include "app/Program.h"
#include "platform/Files.h"
#include "platform/LineBlocks.h"
#include "platform/Ui.h"
#include "primary/PrintBasicReports.h"
#include "printform/ReportRun.h"
#include "questionnaire/KeyFilters.h"
#include "questionnaire/Messages.h"

namespace tav {

const AnswerGrid::Items40 EMSResponse::ItemTable = {{
    {"1.   Calm", "P1"},
    {"2.    Follower", "S1"},
    {"3.    People-person", "E1"},
    {"4.    Decisive", "L1"},
    {"5.    Free", "G1"},
    {"6.   Double-checker", "C1"},
    {"7.   Quick", "U1"},
    {"8.    Mild", "P2"},
    {"9.    Earnest", "I1"},
    {"10.  Rebel", "G2"},
    {"11.  Traditional", "C2"},
    {"12.  Paced", "P3"},
    {"13.  Self-assured", "L2"},
    {"14.  Outgoing", "E2"},
    {"15.  Modest", "S2"},
    {"16.  Passive", "P4"},
    {"17.  By-the-book", "C3"},
    {"18.  Authoritative", "L3"},
    {"19. Contemplative", "I2"},
    {"20.  Adaptable", "G3"},
    {"21.  Gregarious", "E3"},
    {"22.  Meditative", "I3"},
    {"23.  Flexible", "G4"},
    {"24.  Fast-paced", "U2"},
    {"25.  Methodical", "C4"},
    {"26.  Talktative", "E4"},
    {"27.  Relaxed", "P5"},
    {"28.  Agreeable", "S3"},
    {"29.  Conservative", "C5"},
    {"30.  Restless", "U3"},
    {"31.  Quiet", "I4"},
    {"32.  Action-oriented", "U4"},
    {"33.  Take-charge", "L4"},
    {"34.  Yielding", "S4"},
    {"35.  Hasty", "U5"},
    {"36.  Introspective", "I5"},
    {"37.  Independent", "G5"},
    {"38.  Eloquent", "E5"},
    {"39.  Assertive", "L5"},
    {"40.  Composed", "S5"},
}};

EMSResponse::EMSResponse(Program& program)
    : Form(program, "EMSResponse", "TAV  Primary Response Evaluation")
    , answers(*this, ItemTable, [&program] { program.ui().beep(); })
{
    txtSSN.keyFilter = identifierKey;
    txtName1.keyFilter = nameKey;
    txtJobTitle.keyFilter = nameKey;
    txtSSN.onChange = [this] { lookUpIdentifier(); };
    txtName1.onFocusEnter = [this] { checkIdentifierLength(); };
    answers.box(0).onFocusEnter = [this] { upperCaseNames(); };
    cmdPrintReports.onFocusEnter = [this] { upperCaseNames(); };
    answers.onFirstItem = [this] { this->program().tav().NewAnswers = 1; };
    answers.setAfterLast(cmdPrintReports);
    cmdPrintResponse.onClick = [this] { printBlankForm(); };
    cmdPrintReports.onClick = [this] { printReport(); };
    cmdExit.setCancel(true);
    cmdExit.onClick = [this] { toMainMenu(*this); };

    using namespace layout;
    setLayout(column({row({item(lblSSN), item(txtSSN), item(lblName), item(txtName1), item(lblJobTitle),
                          item(txtJobTitle), stretch()}),
        item(lblInstruction1), item(lblInstruction2), item(lblInstruction3), group({}, {answers.layout()}),
        row({item(cmdPrintResponse), stretch(), item(cmdPrintReports), item(cmdExit)})}));
}

void EMSResponse::activate()
{
    txtName1.setText("");
    txtJobTitle.setText("");
    answers.clear();
    program().tav().NewAnswers = 0;
    setFocus(txtSSN);
    program().files().remove(WorkingRecordFile);
}

void EMSResponse::lookUpIdentifier()
{
    if (txtSSN.text().size() < 9)
        return;
    const std::string id = txtSSN.text().substr(0, 9);
    std::optional<HistoryRecord> found;
    if (auto history = FileBlocks::open(program().files(), HistoryFile))
        found = lastRecordOf(*history, id);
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
    if (txtSSN.text().size() > 8)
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

void EMSResponse::printReport()
{
    if (program().tav().NewAnswers == 1)
        score();
    else
        reprint();
}

void EMSResponse::score()
{
    Ui& ui = program().ui();
    if (answers.anyEmpty()) {
        ui.beep();
        ui.message(messages::AllDataRequired);
        setFocus(txtSSN);
        return;
    }
    if (txtSSN.text().size() < 9) {
        ui.beep();
        ui.message(messages::ShortIdentifierOnPrint);
        setFocus(txtSSN);
        return;
    }
    ScoringResult result = scoreAnswers(answers.answers());
    if (result.verdict == ScoreVerdict::Tampering) {
        ui.message(messages::Tampering);
        toMainMenu(*this);
        return;
    }
    store(Profile::from(result.score));
}

void EMSResponse::reprint()
{
    std::optional<HistoryRecord> found;
    if (auto history = FileBlocks::open(program().files(), HistoryFile))
        found = lastRecordOf(*history, txtSSN.text());
    if (!found) {
        program().ui().message(messages::ItemNotInHistory);
        setFocus(txtSSN);
        return;
    }
    txtName1.setText(found->PersonName);
    txtJobTitle.setText(found->JobTitle);
    store(found->profile);
}

void EMSResponse::store(const Profile& profile)
{
    Program& p = program();
    // The working record goes first and History last, so that "Nothing was
    // stored" is true whenever it is said: a History that could not take the
    // record takes the working record away again.
    WorkingRecord working {txtName1.text(), txtSSN.text().substr(0, 9), txtJobTitle.text(), profile};
    if (Result written = p.files().replace(WorkingRecordFile, working.encode()); !written) {
        p.ui().message(messages::storeFailure(WorkingRecordFile, written));
        return;
    }
    HistoryRecord record {txtSSN.text(), profile, p.clock().today(), txtName1.text(), txtJobTitle.text()};
    if (Result appended = p.files().appendDurably(HistoryFile, record.encode()); !appended) {
        p.files().remove(WorkingRecordFile);
        p.ui().message(messages::storeFailure(HistoryFile, appended));
        return;
    }
    // Only now are the answers on the form safely kept; a failed save leaves
    // them to be scored again.
    p.tav().NewAnswers = 0;
    p.moveTo<PrintBasicReports>(*this);
}

} // namespace tav
