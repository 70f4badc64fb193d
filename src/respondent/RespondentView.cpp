/*
 * Drives a RespondentSession on screen: every action, whether an answer button, a digit key,
 * Previous, Next, an unanswered item picked in the review, or Finish, calls the session and then
 * redraws through showState(). showState() decides from the session alone whether the item, the
 * review list or the thank-you shows, which controls are enabled and where focus goes. The
 * operator's chord and the close box both lead to operatorReturns(), which hands the answers back
 * after Finish and otherwise asks before stopping. The members that use the session dereference
 * m_session, so start() must come first.
 */
#include "respondent/RespondentView.h"

#include "platform/Ui.h"
#include "runtime/Program.h"

namespace tav {

const char* const RespondentThanks
    = "Thank you. Please tell the person who gave you this questionnaire that you have finished.";
const char* const StopQuestionnaire
    = "Stop this person's questionnaire? The answers given so far are discarded.";

namespace {

    // Lines joined by "\n" without a trailing one: {"a", "b"} gives "a\nb", and no lines give an
    // empty text.
    std::string joined(const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& line : lines)
            text += (text.empty() ? "" : "\n") + line;
        return text;
    }

} // namespace

RespondentView::RespondentView(Program& program)
    : Form(program, "RespondentView", "Questionnaire")
{
    // Buttons cmdAnswer1 to cmdAnswer10, captioned with their value; each click captures its own
    // value.
    for (int value = 1; value <= MostAnswers; ++value) {
        auto& button = m_answers[static_cast<std::size_t>(value - 1)];
        button = std::make_unique<CommandButton>(
            *this, "cmdAnswer" + std::to_string(value), std::to_string(value));
        button->onClick = [this, value] { answer(value); };
    }
    cmdPrevious.onClick = [this] {
        m_session->previous();
        showState();
    };
    cmdNext.onClick = [this] {
        m_session->next();
        showState();
    };
    // The button and activating a table row both answer the row chosen in the review.
    cmdAnswerItem.onClick = [this] { answerSelected(); };
    tblUnanswered.onActivate = [this] { answerSelected(); };
    cmdFinish.onClick = [this] { finish(); };

    using namespace layout;
    std::vector<LayoutNode> answers;
    for (auto& button : m_answers)
        answers.push_back(item(*button));
    setLayout(column(
        {item(lblPerson), item(lblInstructions), item(lblLead), heading(lblItem), flow(std::move(answers)),
            row({item(cmdPrevious), stretch(), item(lblProgress), stretch(), item(cmdNext)}), item(lblReview),
            item(tblUnanswered), row({item(cmdAnswerItem), stretch(), item(cmdFinish)}), item(lblThanks)}));
    // Nothing of the review or the end until the person gets there.
    for (Control* later :
        std::initializer_list<Control*> {&lblReview, &tblUnanswered, &cmdAnswerItem, &cmdFinish, &lblThanks})
        later->setVisible(false);
}

void RespondentView::start(Questionnaire questionnaire, const std::string& personName,
    std::function<void(const RespondentAnswers&)> done)
{
    m_done = std::move(done);
    lblPerson.setCaption(personName);
    lblInstructions.setCaption(joined(questionnaire.instructions));
    lblLead.setCaption(questionnaire.lead);
    lblLead.setVisible(!questionnaire.lead.empty());
    // The captions are set before the questionnaire is moved into the session, which leaves the
    // argument moved from.
    m_session.emplace(std::move(questionnaire));
    showState();
}

void RespondentView::showState()
{
    const RespondentSession& s = *m_session;
    const Questionnaire& q = s.questionnaire();
    const bool onItem = !s.reviewing() && !s.finished();
    const bool reviewing = s.reviewing();

    lblInstructions.setVisible(!s.finished());
    lblLead.setVisible(onItem && !q.lead.empty());
    lblItem.setVisible(onItem);
    lblProgress.setVisible(onItem);
    cmdPrevious.setVisible(!s.finished());
    // In the review, Previous leads back to the items; on an item, it is enabled only past the
    // first.
    cmdPrevious.setEnabled(reviewing || s.current() > 0);
    cmdNext.setVisible(onItem);
    if (onItem) {
        const QuestionnaireItem& shown = q.items[s.current()];
        lblItem.setCaption(shown.text);
        lblProgress.setCaption(s.progress());
        const std::vector<std::string>& words = q.wordsOf(s.current());
        for (int value = 1; value <= MostAnswers; ++value) {
            CommandButton& button = answerButton(value);
            // Only values up to the questionnaire's highest answer show: with 5, buttons 1 to 5.
            const bool onScale = value <= q.highestAnswer();
            button.setVisible(onScale);
            if (!onScale)
                continue;
            const std::string& word = words[static_cast<std::size_t>(value - 1)];
            const std::string chosen = s.answerOf(s.current()) == value ? "  (your answer)" : "";
            // Value 10 gets the access key 0, as keyTyped() maps it; value 3 with word "Often",
            // when already chosen, reads "&3  Often  (your answer)".
            button.setCaption("&" + std::to_string(value % 10) + (word.empty() ? "" : "  " + word) + chosen);
            button.setAccessibleName(shown.text + ": " + std::to_string(value)
                + (word.empty() ? "" : " " + word) + (chosen.empty() ? "" : ", your answer"));
        }
        // The item's own name is what a screen reader says as it comes up.
        lblItem.setAccessibleName(s.progress() + ": " + q.lead + (q.lead.empty() ? "" : " ") + shown.text);
    } else {
        for (auto& button : m_answers)
            button->setVisible(false);
    }

    const std::vector<std::size_t> missing = s.unanswered();
    lblReview.setVisible(reviewing);
    // The table and Answer This Item show only while something is unanswered.
    tblUnanswered.setVisible(reviewing && !missing.empty());
    cmdAnswerItem.setVisible(reviewing && !missing.empty());
    cmdFinish.setVisible(reviewing);
    if (reviewing) {
        lblReview.setCaption(missing.empty()
                ? "You have answered every item.  Choose Finish to end, or Previous to look again."
                : std::string(s.missesRequired()
                        ? "These items have no answer yet.  Please answer them."
                        : "These items have no answer yet.  Answer them, or choose Finish."));
        // The lambda keeps its own copy of missing for the table's later calls; column 0 is the
        // item number from 1, so item index 4 shows as "5".
        tblUnanswered.setRows(missing.size(), [missing, &q](std::size_t row, std::size_t column) {
            return column == 0 ? std::to_string(missing[row] + 1) : q.items[missing[row]].text;
        });
    }
    lblThanks.setVisible(s.finished());

    if (s.finished())
        return; // only the thank-you is left, and nothing to focus
    // In the review, focus goes to Finish when nothing is missing, otherwise to the list; on an
    // item, to the given answer, or to 1 when the answer is 0.
    if (reviewing)
        setFocus(missing.empty() ? cmdFinish : static_cast<Control&>(tblUnanswered));
    else if (int given = s.answerOf(s.current()); given != 0)
        setFocus(answerButton(given));
    else
        setFocus(answerButton(1));
}

void RespondentView::answer(int value)
{
    // An answer the session refuses only beeps; the screen stays as it is.
    if (!m_session->answer(value)) {
        beep();
        return;
    }
    showState();
}

void RespondentView::answerSelected()
{
    const std::vector<std::size_t> missing = m_session->unanswered();
    const std::optional<std::size_t> row = tblUnanswered.current();
    if (!row || *row >= missing.size())
        return;
    // The row is looked up again in the session's current list, and a row past its end does
    // nothing.
    m_session->goTo(missing[*row]);
    showState();
}

void RespondentView::finish()
{
    // When the session refuses to finish, the review caption is replaced and no redraw follows, so
    // the new caption stays.
    if (!m_session->finish()) {
        beep();
        lblReview.setCaption(EveryItemWanted);
        return;
    }
    showState();
}

// Every digit is taken as handled, even in the review or after Finish where it answers nothing;
// '7' answers 7 and '0' answers 10.
bool RespondentView::keyTyped(char c)
{
    if (c < '0' || c > '9')
        return false;
    const int value = c == '0' ? 10 : c - '0';
    if (!m_session->reviewing() && !m_session->finished())
        answer(value);
    return true;
}

bool RespondentView::keyPressed(SpecialKey key)
{
    // After Finish, every key except Escape counts as handled.
    if (m_session->finished())
        return key != SpecialKey::Escape;
    if (key == SpecialKey::Left) {
        cmdPrevious.onClick();
        return true;
    }
    // Right does nothing in the review, where Next is hidden.
    if (key == SpecialKey::Right && !m_session->reviewing()) {
        cmdNext.onClick();
        return true;
    }
    return false;
}

void RespondentView::operatorReturns()
{
    if (m_session->finished())
        handBack();
    else
        askToStop();
}

bool RespondentView::fullScreen() const
{
    return program().settings().respondentFullScreen;
}

void RespondentView::closeBoxClicked()
{
    operatorReturns();
}

void RespondentView::askToStop()
{
    // Choice 0 is "&Yes"; any other outcome leaves the questionnaire running.
    const std::optional<std::size_t> picked
        = program().ui().chooseOne({"Questionnaire", StopQuestionnaire, {"&Yes"}, true, "&No"});
    if (picked == 0)
        program().unload(*this);
}

void RespondentView::handBack()
{
    // The answers and the callback are taken into locals before unload, so done runs on values
    // that no longer depend on this form.
    const RespondentAnswers given = m_session->result();
    const auto done = std::move(m_done);
    program().unload(*this);
    if (done)
        done(given);
}

} // namespace tav
