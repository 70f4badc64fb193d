/*
 * A form that lists the questionnaire answers received from the invitation store and lets the
 * operator open one in its questionnaire's response form or discard it. list() rebuilds m_sheets,
 * the label and the table each time the form is activated and after each discard. The table's cell
 * callback, open() and discard() all index m_sheets by the current row, so the vector and the
 * table rows must stay in step.
 */
#include "app/AnswersReceived.h"

#include "expanded/ExpandedEval.h"
#include "jobmatch/JobMatch.h"
#include "operational/OperationalEval.h"
#include "platform/Ui.h"
#include "primary/EMSResponse.h"
#include "printform/ResponseButtons.h"
#include "runtime/Navigation.h"
#include "runtime/Program.h"
#include "store/HistoryStores.h"
#include "stress/StressReport.h"

namespace tav {
namespace {

    // Opens the sheet in the response form of its questionnaire.
    template <class ResponseForm> void openIn(Form& list, const ReceivedSheet& sheet)
    {
        // Hands the sheet to the response form that moveTo returns for this list, where it is
        // scored.
        list.program().moveTo<ResponseForm>(list).takeReceived(sheet);
    }

} // namespace

std::string answersReceived(std::size_t count)
{
    // 1 gives "1 answer received"; 0 or 2 give the plural.
    return std::to_string(count) + (count == 1 ? " answer received" : " answers received");
}

std::string questionnaireName(InvitedForm form)
{
    switch (form) {
    case InvitedForm::Primary:
        return "Primary";
    case InvitedForm::Expanded:
        return "Expanded";
    case InvitedForm::Stress:
        return "Stress";
    case InvitedForm::Operational:
        return "Operational";
    case InvitedForm::Job:
        return "Job";
    }
    // A value outside the listed cases gets an empty name.
    return {};
}

AnswersReceived::AnswersReceived(Program& program)
    : Form(program, "AnswersReceived", "Answers Received")
{
    // Activating a row and clicking Open both go through open(), which acts on the current row.
    tblReceived.onActivate = [this] { open(); };
    cmdOpen.onClick = [this] { open(); };
    cmdDiscard.onClick = [this] { discard(); };
    cmdMenu.setCancel(true);
    cmdMenu.onClick = [this] { toMainMenu(*this); };

    using namespace layout;
    setLayout(column({paragraph(lblReceived), item(tblReceived),
        row({item(cmdOpen), item(cmdDiscard), stretch(), item(cmdMenu)})}));
}

void AnswersReceived::activate()
{
    // Rereading on every activation shows answers that arrived while another form was open.
    list();
}

void AnswersReceived::list()
{
    Program& p = program();
    std::string why;
    std::size_t unreadable = 0;
    // Cleared first, so a store that cannot be opened or read leaves an empty list rather than
    // stale rows.
    m_sheets.clear();
    if (const std::unique_ptr<InvitationStore> store = openInvitations(p.files(), p.settings().history, why))
        if (Result read = store->received(m_sheets, unreadable); !read)
            why = read.error();
    std::string said = why.empty() ? answersReceived(m_sheets.size()) + "."
                                   : "The answers received cannot be read (" + why + ").";
    // For example, with 2 sheets and 1 unreadable the label reads "2 answers received.  Open one
    // to score and print it in its response form.  1 more cannot be read; it is left where the
    // invitations are kept."
    if (m_sheets.empty() && unreadable == 0 && why.empty())
        said = "No answers received.  Answers come here once a person invited to answer finishes.";
    else if (why.empty() && !m_sheets.empty())
        said += "  Open one to score and print it in its response form.";
    if (unreadable > 0)
        said += "  " + std::to_string(unreadable)
            + (unreadable == 1 ? " more cannot be read; it is" : " more cannot be read; they are")
            + " left where the invitations are kept.";
    lblReceived.setCaption(said);
    // The callback reads m_sheets when a cell is drawn, so it sees the vector as list() left it.
    tblReceived.setRows(m_sheets.size(), [this](std::size_t row, std::size_t column) -> std::string {
        const ReceivedSheet& sheet = m_sheets[row];
        switch (column) {
        case 0:
            // To the minute: "2026-12-14 10:02".
            return sheet.answers.received.substr(0, 16);
        case 1:
            return questionnaireName(sheet.invitation.form);
        case 2:
            return sheet.invitation.name;
        default:
            return sheet.invitation.job;
        }
    });
    // The first row is selected when any exist, so Open and Discard act at once.
    tblReceived.setCurrent(m_sheets.empty() ? std::nullopt : std::optional<std::size_t>(0));
    cmdOpen.setEnabled(!m_sheets.empty());
    cmdDiscard.setEnabled(!m_sheets.empty());
    setFocus(m_sheets.empty() ? static_cast<Control&>(cmdMenu) : tblReceived);
}

void AnswersReceived::open()
{
    const std::optional<std::size_t> row = tblReceived.current();
    // Returns when no row is selected or the selection lies past the rows.
    if (!row || *row >= m_sheets.size())
        return;
    // Copied, so the sheet handed on does not depend on m_sheets, which the next list() clears.
    const ReceivedSheet sheet = m_sheets[*row];
    switch (sheet.invitation.form) {
    case InvitedForm::Primary:
        openIn<EMSResponse>(*this, sheet);
        break;
    case InvitedForm::Expanded:
        openIn<ExpandedEval>(*this, sheet);
        break;
    case InvitedForm::Stress:
        openIn<StressReport>(*this, sheet);
        break;
    case InvitedForm::Operational:
        openIn<OperationalEval>(*this, sheet);
        break;
    case InvitedForm::Job:
        openIn<JobMatch>(*this, sheet);
        break;
    }
}

void AnswersReceived::discard()
{
    const std::optional<std::size_t> row = tblReceived.current();
    if (!row || *row >= m_sheets.size())
        return;
    Program& p = program();
    // This reference stays valid only until list() at the end rebuilds m_sheets; the key is used
    // before that.
    const ReceivedSheet& sheet = m_sheets[*row];
    const std::string who = sheet.invitation.name.empty() ? sheet.invitation.job : sheet.invitation.name;
    const auto answer = p.ui().chooseOne({"Discard Answers",
        "Discard the " + questionnaireName(sheet.invitation.form) + " answers of " + who + ", received "
            + sheet.answers.received + "?  They are not scored, and cannot be had again.",
        {"&Discard"}, true});
    // Only the first choice, Discard, goes on; any other answer returns with nothing removed.
    if (answer != std::size_t {0})
        return;
    // An empty string means the removal succeeded; on failure the message is shown and the list is
    // still reread.
    if (const std::string why = removeInvitation(p, sheet.key); !why.empty())
        p.ui().message("The answers could not be discarded (" + why + ").");
    list();
}

} // namespace tav
