/*
 * Asks for a person's identifier over the job report's print form and hands that person's latest
 * primary record back to the form. The identifier box passes the focus to Match once it is full.
 * match() then checks the length, looks up the record, and reports an unreadable history or a
 * missing person. Otherwise it stores the person on the owning print form and unloads itself, so
 * the print form's activate() prints the fit page when it is back in front.
 */
#include "jobmatch/MatchPerson.h"

#include "jobmatch/PersonJobFit.h"
#include "jobmatch/PrintJobReport.h"
#include "questionnaire/KeyFilters.h"
#include "questionnaire/Messages.h"
#include "questionnaire/Notices.h"
#include "runtime/Program.h"

namespace tav {

MatchPerson::MatchPerson(Program& program)
    : Form(program, "MatchPerson", "TAV  Match a Person")
{
    txtSSN.keyFilter = identifierKey;
    // A whole identifier hands the focus to Match, so Enter matches.
    txtSSN.onChange = [this] {
        if (txtSSN.text().size() >= IdentifierLength)
            setFocus(cmdMatch);
    };
    cmdMatch.onClick = [this] { match(); };
    cmdCancel.setCancel(true);
    cmdCancel.onClick = [this] { this->program().unload(*this); };
    using namespace layout;
    setLayout(column(
        {row({item(lblSSN), item(txtSSN), stretch()}), row({stretch(), item(cmdMatch), item(cmdCancel)})}));
}

void MatchPerson::activate()
{
    if (returning())
        return;
    setFocus(txtSSN);
}

void MatchPerson::match()
{
    Program& p = program();
    // A short identifier is refused before any lookup: beep, message, and the focus back in the
    // box.
    if (txtSSN.text().size() < IdentifierLength) {
        beep();
        p.ui().message(messages::ShortIdentifier);
        setFocus(txtSSN);
        return;
    }
    std::string unreadable;
    const std::optional<HistoryRecord> person = latestPrimaryRecord(p.history(), txtSSN.text(), unreadable);
    // Unreadable is tested before absence, since the lookup returns nullopt in both cases and only
    // the reason tells them apart.
    if (!unreadable.empty()) {
        p.ui().message(messages::historyUnreadable(unreadable));
        setFocus(txtSSN);
        return;
    }
    if (!person) {
        setFocus(txtSSN);
        p.showOver<NotFoundMain>(this);
        return;
    }
    // Only a PrintJobReport owner takes the person; under any other owner the form just closes.
    if (auto* printForm = dynamic_cast<PrintJobReport*>(owner()))
        printForm->matchPerson(*person);
    p.unload(*this);
}

} // namespace tav
