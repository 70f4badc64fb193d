#include "questionnaire/AnswerGrid.h"

namespace tav {
AnswerGrid::AnswerGrid(Form& form, const Items40& items, std::function<void()> beep)
    : m_beep(std::move(beep))
{
    for (int item = 0; item < Items; ++item) {
        const auto i = static_cast<std::size_t>(item);
        m_boxes[i] = std::make_unique<TextBox>(form, items[i].box, 1);
        m_boxes[i]->setToolTip("Enter 1-5, press TAB");
        m_boxes[i]->onChange = [this, item] { answerChanged(item); };
        m_labels[i] = std::make_unique<Label>(form, std::string("lbl") + items[i].box, items[i].caption);
    }
}

void AnswerGrid::answerChanged(int item)
{
    if (m_clearing)
        return;
    if (item == 0 && onFirstItem)
        onFirstItem();
    TextBox& answer = box(item);
    const std::string& text = answer.text();
    if (text < "1" || text > "5") {
        m_clearing = true;
        answer.setText("");
        m_clearing = false;
        m_beep();
    }
    Form& form = answer.form();
    if (answer.text().empty())
        form.setFocus(answer);
    else if (item + 1 < Items)
        form.setFocus(box(item + 1));
    else if (m_afterLast)
        form.setFocus(*m_afterLast);
}

void AnswerGrid::clear()
{
    m_clearing = true;
    for (auto& answer : m_boxes)
        answer->setText("");
    m_clearing = false;
}

bool AnswerGrid::anyEmpty() const
{
    for (const auto& answer : m_boxes)
        if (answer->text().empty())
            return true;
    return false;
}

AnswerSheet AnswerGrid::answers() const
{
    AnswerSheet sheet {};
    for (const auto& answer : m_boxes) {
        const std::string& name = answer->name();
        const auto letter = static_cast<std::size_t>(letterOf(name[0]).value_or(U));
        const auto rank = static_cast<std::size_t>(name[1] - '1');
        const std::string& text = answer->text();
        sheet[letter][rank] = text.size() == 1 && text[0] >= '1' && text[0] <= '5' ? text[0] - '0' : 0;
    }
    return sheet;
}

LayoutNode AnswerGrid::layout()
{
    using namespace layout;
    std::vector<LayoutNode> columns;
    for (int col = 0; col < 4; ++col) {
        std::vector<LayoutNode> rows;
        for (int n = col * 10; n < col * 10 + 10; ++n)
            rows.push_back(
                row({item(box(n)), itemCaption(*m_labels[static_cast<std::size_t>(n)], n + 1), stretch()}));
        columns.push_back(column(std::move(rows)));
    }
    return row(std::move(columns));
}

} // namespace tav
