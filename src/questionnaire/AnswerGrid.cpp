#include "questionnaire/AnswerGrid.h"

namespace tav {

int& answerIn(AnswerSheet& sheet, std::string_view box)
{
    const auto letter = static_cast<std::size_t>(box.empty() ? U : letterOf(box[0]).value_or(U));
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
        m_labels[i] = std::make_unique<Label>(form, std::string("lbl") + items[i].box, items[i].caption);
        boxes.push_back(m_boxes[i].get());
    }
    m_check.emplace(std::move(boxes), std::move(beep));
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
        for (int n = col * 10; n < col * 10 + 10; ++n)
            rows.push_back(
                row({item(box(n)), itemCaption(*m_labels[static_cast<std::size_t>(n)], n + 1), stretch()}));
        columns.push_back(column(std::move(rows)));
    }
    return row(std::move(columns));
}

} // namespace tav
