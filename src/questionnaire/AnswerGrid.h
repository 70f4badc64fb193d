#pragma once

#include "platform/Form.h"
#include "questionnaire/AnswerSheet.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace tav {

struct AnswerItem {
    const char* caption;
    const char* box; // named by scale letter and rank: "P1"
};

// The 40 answer boxes of a response form with their labels, in item order. Each
// box keeps only "1" to "5": anything else is removed with a beep; a valid
// answer moves the focus to the next item, and from the last item to `after`.
class AnswerGrid {
public:
    static constexpr int Items = 40;
    using Items40 = std::array<AnswerItem, Items>;

    AnswerGrid(Form& form, const Items40& items, std::function<void()> beep);

    TextBox& box(int item) { return *m_boxes[static_cast<std::size_t>(item)]; }
    // Where the focus goes after the last item.
    void setAfterLast(Control& after) { m_afterLast = &after; }
    // Runs before the check of item 1 (it marks new answers).
    std::function<void()> onFirstItem;

    void clear();
    bool anyEmpty() const;
    // The answers by scale letter and rank, 0 for an empty box.
    AnswerSheet answers() const;
    // Four columns of ten items, each box to the left of its label.
    LayoutNode layout();

private:
    void answerChanged(int item);

    std::array<std::unique_ptr<TextBox>, Items> m_boxes;
    std::array<std::unique_ptr<Label>, Items> m_labels;
    std::function<void()> m_beep;
    Control* m_afterLast = nullptr;
    bool m_clearing = false;
};

} // namespace tav
