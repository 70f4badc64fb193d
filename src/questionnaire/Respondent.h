#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tav {

// One item of a questionnaire as a person answering it sees it: the term or
// the question, and, where the item has its own, the words of its answers.
struct QuestionnaireItem {
    std::string text;
    // The words of the answers 1, 2, ... (empty words stand for none); empty
    // for the questionnaire's own.
    std::vector<std::string> answerWords;
    // Whether the keyed form refuses a sheet without this answer.
    bool required = true;
};

// What a person answering a questionnaire is shown, as data a front end
// renders: the form's own instructions, what stands above every item, the
// items, and the scale, one word for each answer from 1 up.
struct Questionnaire {
    std::vector<std::string> instructions;
    // Stands above every item ("How other people see you:"); may be empty.
    std::string lead;
    std::vector<std::string> answerWords;
    std::vector<QuestionnaireItem> items;

    int highestAnswer() const { return static_cast<int>(answerWords.size()); }
    // The words of an item's answers: its own, else the questionnaire's.
    const std::vector<std::string>& wordsOf(std::size_t item) const;
};

// "Please answer every item before you finish."
extern const char* const EveryItemWanted;

// How long a person spent: on each item (the time its answers were shown,
// added up over every visit) and on the whole questionnaire.
struct RespondentTiming {
    std::vector<std::chrono::milliseconds> perItem;
    std::chrono::milliseconds total {0};
};

// What the person gave back: an answer for each item (0 for none) and how
// long it took.
struct RespondentAnswers {
    std::vector<int> answers;
    RespondentTiming timing;
};

// A person's way through a questionnaire, one item at a time: an answer moves
// on to the next item at once, the last to the review of what is unanswered;
// Previous and Next go back and forward. Front ends show it and pass on what
// the person does.
class RespondentSession {
public:
    using Now = std::function<std::chrono::milliseconds()>;
    // now: a steady clock; the default is the system's.
    explicit RespondentSession(Questionnaire questionnaire, Now now = {});

    const Questionnaire& questionnaire() const { return m_questionnaire; }
    std::size_t itemCount() const { return m_questionnaire.items.size(); }
    // The item shown, 0-based; meaningless while reviewing.
    std::size_t current() const { return m_current; }
    bool reviewing() const { return m_reviewing; }
    bool finished() const { return m_finished; }
    // "Item 12 of 40"
    std::string progress() const;
    // How many items hold an answer.
    std::size_t answeredCount() const;
    int answerOf(std::size_t item) const { return m_answers[item]; }

    // Takes an answer (1 to the scale's highest) for the item shown and moves
    // on; false, changing nothing, for any other value or while not on an item.
    bool answer(int value);
    // To the item before (nothing on the first); from the review, to the last.
    void previous();
    // To the item after; from the last, to the review.
    void next();
    // To an item, from anywhere but the end; an item gone to from the review
    // goes back to it once answered.
    void goTo(std::size_t item);
    // The items without an answer, in order.
    std::vector<std::size_t> unanswered() const;
    // Whether an item the form needs is still unanswered.
    bool missesRequired() const;
    // Ends the questionnaire; refused while an item the form needs is
    // unanswered.
    bool finish();
    // The answers and the time taken; only once finished.
    RespondentAnswers result() const;

private:
    void leaveItem();

    Questionnaire m_questionnaire;
    Now m_now;
    std::vector<int> m_answers;
    RespondentTiming m_timing;
    std::size_t m_current = 0;
    bool m_reviewing = false;
    bool m_backToReview = false;
    bool m_finished = false;
    std::chrono::milliseconds m_started {0};
    std::chrono::milliseconds m_shownAt {0};
};

} // namespace tav
