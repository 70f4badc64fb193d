#pragma once

#include "forms/Form.h"
#include "questionnaire/Respondent.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tav {

// "Thank you. Please tell the person who gave you this questionnaire that you
// have finished."
extern const char* const RespondentThanks;
// "Stop this person's questionnaire? The answers given so far are discarded."
extern const char* const StopQuestionnaire;

// The screen a person answers a questionnaire on, handed over by the operator:
// the instructions, then one item at a time with its answers, the progress,
// a review of what is unanswered, Finish and a thank-you. It shows the
// person's name and nothing else of the program, and stands alone while it is
// up. The operator takes the screen back with the operator's chord (or by
// closing it, which asks before it discards anything).
class RespondentView : public Form {
public:
    static constexpr int MostAnswers = 10;

    explicit RespondentView(Program& program);

    // Starts the questionnaire; done gets the answers once the operator takes
    // the screen back after Finish, this view already gone.
    void start(Questionnaire questionnaire, const std::string& personName,
        std::function<void(const RespondentAnswers&)> done);
    const RespondentSession& session() const { return *m_session; }

    bool hasCloseBox() const override { return true; }
    void closeBoxClicked() override;
    bool isolates() const override { return true; }
    bool fullScreen() const override;
    bool largeType() const override { return true; }
    void operatorChord() override { operatorReturns(); }
    // The digit keys answer (0 for 10); the arrow keys go back and forward.
    bool keyTyped(char c) override;
    bool keyPressed(SpecialKey key) override;
    // The operator's chord: after Finish, the answers go back to the form;
    // before it, the same as closing.
    void operatorReturns();

    Label lblPerson {*this, "lblPerson", ""};
    Label lblInstructions {*this, "lblInstructions", ""};
    Label lblLead {*this, "lblLead", ""};
    Label lblItem {*this, "lblItem", ""};
    Label lblProgress {*this, "lblProgress", ""};
    CommandButton& answerButton(int value) { return *m_answers[static_cast<std::size_t>(value - 1)]; }
    CommandButton cmdPrevious {*this, "cmdPrevious", "&Previous"};
    CommandButton cmdNext {*this, "cmdNext", "&Next"};
    Label lblReview {*this, "lblReview", ""};
    Table tblUnanswered {*this, "tblUnanswered", {"Item", "Unanswered"}};
    CommandButton cmdAnswerItem {*this, "cmdAnswerItem", "&Answer This Item"};
    CommandButton cmdFinish {*this, "cmdFinish", "&Finish"};
    Label lblThanks {*this, "lblThanks", RespondentThanks};

private:
    void answer(int value);
    void answerSelected();
    void finish();
    // Shows where the person is: an item, the review or the thank-you.
    void showState();
    void handBack();
    void askToStop();

    std::array<std::unique_ptr<CommandButton>, MostAnswers> m_answers;
    std::optional<RespondentSession> m_session;
    std::function<void(const RespondentAnswers&)> m_done;
};

} // namespace tav
