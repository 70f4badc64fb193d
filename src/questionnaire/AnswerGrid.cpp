/*
 * Builds the 40 answer boxes and labels of a grid form and passes the boxes, in item order, to an
 * AnswerBoxes check. answers reads the boxes back into an AnswerSheet, placing each answer by its
 * box's name. The free functions turn the form's captions into a Questionnaire: scaleWords splits
 * the rating scale at "1-", "2-" and so on, and plainText removes the blanks around a text and a
 * leading item number.
 */
#include "questionnaire/AnswerGrid.h"

#include "questionnaire/Messages.h"

#include <cctype>

namespace tav {

int& answerIn(AnswerSheet& sheet, std::string_view box)
{
    // An empty name, or a first character that is no scale letter, counts as U.
    const auto letter = static_cast<std::size_t>(box.empty() ? U : letterOf(box[0]).value_or(U));
    // The rank digit '1' gives index 0. "P3" maps to P at index 2, and a rank outside 1 to 5 falls
    // back to index 0.
    const int rank = box.size() > 1 ? box[1] - '1' : 0;
    return sheet[letter][static_cast<std::size_t>(rank >= 0 && rank < 5 ? rank : 0)];
}

AnswerGrid::AnswerGrid(Form& form, const Items40& items, std::function<void()> beep)
{
    std::vector<TextBox*> boxes;
    for (int item = 0; item < Items; ++item) {
        const auto i = static_cast<std::size_t>(item);
        m_boxes[i] = std::make_unique<TextBox>(form, items[i].box, 1);
        m_boxes[i]->setToolTip("Enter 1-5, press TAB");
        // Each label is named "lbl" followed by its box's name.
        m_labels[i] = std::make_unique<Label>(form, std::string("lbl") + items[i].box, items[i].caption);
        boxes.push_back(m_boxes[i].get());
    }
    // The check is built only after every box exists, because it needs the full list of boxes.
    m_check.emplace(std::move(boxes), std::move(beep));
    // Forwards through a lambda, so onFirstItem can be set after construction.
    m_check->onFirstItem = [this] {
        if (onFirstItem)
            onFirstItem();
    };
}

void AnswerGrid::clear()
{
    m_check->clear();
}

bool AnswerGrid::anyEmpty() const
{
    return m_check->firstEmpty() != nullptr;
}

AnswerSheet AnswerGrid::answers() const
{
    AnswerSheet sheet {};
    // Two boxes with the same name would write to the same cell, and the later one would win.
    for (int item = 0; item < Items; ++item)
        answerIn(sheet, m_check->box(item).name()) = m_check->answer(item);
    return sheet;
}

LayoutNode AnswerGrid::layout()
{
    using namespace layout;
    std::vector<LayoutNode> columns;
    for (int col = 0; col < 4; ++col) {
        std::vector<LayoutNode> rows;
        // Column 0 holds items 0 to 9, column 1 items 10 to 19, and so on; each caption is
        // numbered from 1.
        for (int n = col * 10; n < col * 10 + 10; ++n)
            rows.push_back(
                row({item(box(n)), itemCaption(*m_labels[static_cast<std::size_t>(n)], n + 1), stretch()}));
        columns.push_back(column(std::move(rows)));
    }
    return row(std::move(columns));
}

std::vector<std::string> scaleWords(std::string_view scale)
{
    std::vector<std::string> words;
    std::size_t at = 0;
    // Stops at the first value whose mark is missing. For "1-Not very   2-Just a little", "1-" is
    // found at 0 and the word runs to "2-", giving "Not very". The last word runs to the end of
    // the scale.
    for (int value = 1;; ++value) {
        const std::string mark = std::to_string(value) + "-";
        const std::size_t start = scale.find(mark, at);
        if (start == std::string_view::npos)
            break;
        at = start + mark.size();
        const std::size_t end = scale.find(std::to_string(value + 1) + "-", at);
        words.push_back(plainText(scale.substr(at, end == std::string_view::npos ? end : end - at)));
    }
    return words;
}

std::string plainText(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    // Trims spaces at both ends; a text of only spaces gives an empty string.
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    std::size_t digits = 0;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits])))
        ++digits;
    // Leading digits are dropped only when a '.' follows them: "12.   Calm" becomes "Calm", "12
    // Calm" stays as it is, and "12." becomes empty.
    if (digits > 0 && digits < text.size() && text[digits] == '.') {
        const std::size_t rest = text.find_first_not_of(' ', digits + 1);
        text = rest == std::string_view::npos ? std::string_view {} : text.substr(rest);
    }
    return std::string(text);
}

Questionnaire gridQuestionnaire(
    const AnswerGrid::Items40& items, std::vector<std::string> instructions, std::string lead)
{
    Questionnaire q;
    // The form's instructions, then the guide to its scale, as the form shows them.
    instructions.push_back(captions::RatingGuide);
    instructions.push_back(captions::RatingScale);
    for (const std::string& line : instructions)
        q.instructions.push_back(plainText(line));
    q.lead = std::move(lead);
    q.answerWords = scaleWords(captions::RatingScale);
    for (const AnswerItem& item : items)
        q.items.push_back({plainText(item.caption), {}});
    return q;
}

} // namespace tav
