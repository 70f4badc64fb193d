#pragma once

#include "forms/Form.h"
#include "questionnaire/AnswerBoxes.h"
#include "questionnaire/AnswerSheet.h"
#include "questionnaire/Respondent.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tav {

struct AnswerItem {
    const char* caption;
    const char* box; // named by scale letter and rank: "P1"
};

// Where a sheet keeps the answer of the box named by scale letter and rank
// ("P1"); a name that is no such box counts as a U box.
int& answerIn(AnswerSheet& sheet, std::string_view box);

// The 40 answer boxes of a response form with their labels, in item order,
// checked as every answer box is (AnswerBoxes): from the last item the focus
// moves to the control set with setAfterLast.
class AnswerGrid {
public:
    static constexpr int Items = 40;
    using Items40 = std::array<AnswerItem, Items>;

    AnswerGrid(Form& form, const Items40& items, std::function<void()> beep);

    TextBox& box(int item) { return *m_boxes[static_cast<std::size_t>(item)]; }
    AnswerBoxes& boxes() { return *m_check; }
    // Where the focus goes after the last item.
    void setAfterLast(Control& after) { m_check->setAfterLast(after); }
    // Runs before the check of item 1 (it marks new answers).
    std::function<void()> onFirstItem;

    void clear();
    bool anyEmpty() const;
    // The answers by scale letter and rank, 0 for an empty box.
    AnswerSheet answers() const;
    // Four columns of ten items, each box to the left of its label.
    LayoutNode layout();

private:
    std::array<std::unique_ptr<TextBox>, Items> m_boxes;
    std::array<std::unique_ptr<Label>, Items> m_labels;
    // Set up once the boxes exist.
    std::optional<AnswerBoxes> m_check;
};

// The words of a scale as the forms show it ("1-Not very   2-Just a little
// ..."): one for each answer from 1 up.
std::vector<std::string> scaleWords(std::string_view scale);
// A text as a person answering on the screen reads it: blanks around it and
// an item's number before it left off ("12.   Calm" is "Calm").
std::string plainText(std::string_view text);

// The questionnaire of a grid's 40 items, on the forms' rating scale, under
// the form's instruction lines.
Questionnaire gridQuestionnaire(
    const AnswerGrid::Items40& items, std::vector<std::string> instructions, std::string lead = {});

} // namespace tav
