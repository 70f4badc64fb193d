#pragma once

#include "forms/Controls.h"

#include <functional>
#include <vector>

namespace tav {

// The answer check that every answer box of every questionnaire shares, over a
// run of one-character boxes in answering order. A box keeps only "1" to "5":
// anything else is removed with a beep and the box keeps the focus; a valid
// answer moves the focus to the next box, and from the last box to the control
// set with setAfterLast.
class AnswerBoxes {
public:
    AnswerBoxes(std::vector<TextBox*> boxes, std::function<void()> beep);
    // The boxes' change handlers point here.
    AnswerBoxes(const AnswerBoxes&) = delete;
    AnswerBoxes& operator=(const AnswerBoxes&) = delete;

    int size() const { return static_cast<int>(m_boxes.size()); }
    TextBox& box(int item) const { return *m_boxes[static_cast<std::size_t>(item)]; }
    void setAfterLast(Control& after) { m_afterLast = &after; }
    Control* afterLast() const { return m_afterLast; }
    // Runs before the check of the first box (it marks new answers).
    std::function<void()> onFirstItem;
    // Where the focus goes after a valid answer in box `item`, when it gives
    // a control; else to the next box (or the control after the last).
    std::function<Control*(int item)> focusAfter;
    // A space typed into box `item`: true when it settles the box as left
    // blank on purpose, which then stays empty and passes the focus on as an
    // answer would; otherwise the space is refused like any other key.
    std::function<bool(int item)> blankKeyed;

    // Empties every box without checking (and without a beep).
    void clear();
    // Empties one box so.
    void empty(int item);
    // The first box without an answer, or null when every box holds one.
    TextBox* firstEmpty() const;
    // The answer in box `item`, 1 to 5; 0 for an empty box.
    int answer(int item) const;

private:
    void answerChanged(int item);

    std::vector<TextBox*> m_boxes;
    std::function<void()> m_beep;
    Control* m_afterLast = nullptr;
    bool m_clearing = false;
};

} // namespace tav
