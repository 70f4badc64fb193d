/*
 * Checks each answer box as it changes. Its onChange handler calls answerChanged with the box's
 * index. That call empties the box and beeps at any text other than "1" to "5", unless the box
 * holds a space that blankKeyed accepts, and then it moves the focus. clear and empty set
 * m_clearing around their own setText calls, so the onChange those calls trigger is ignored.
 */
#include "questionnaire/AnswerBoxes.h"

#include "forms/Form.h"

namespace tav {

AnswerBoxes::AnswerBoxes(std::vector<TextBox*> boxes, std::function<void()> beep)
    : m_boxes(std::move(boxes))
    , m_beep(std::move(beep))
{
    // Each handler keeps this, which is why the object cannot be copied.
    for (int item = 0; item < size(); ++item)
        box(item).onChange = [this, item] { answerChanged(item); };
}

void AnswerBoxes::answerChanged(int item)
{
    if (m_clearing)
        return;
    if (item == 0 && onFirstItem)
        onFirstItem();
    TextBox& answer = box(item);
    // Compared as strings: "1" to "5", nothing else of one character passes.
    const std::string& text = answer.text();
    // A blank counts only when the text is exactly one space and blankKeyed accepts it for this
    // item; the box is still emptied, but without a beep.
    const bool blank = text == " " && blankKeyed && blankKeyed(item);
    if (text < "1" || text > "5") {
        empty(item);
        if (!blank)
            m_beep();
    }
    Form& form = answer.form();
    // An accepted blank counts as keyed even though the box is now empty.
    const bool keyed = blank || !answer.text().empty();
    Control* after = focusAfter && keyed ? focusAfter(item) : nullptr;
    // An empty box keeps the focus. Otherwise focusAfter's control comes first, then the next box,
    // then the control after the last box.
    if (!keyed)
        form.setFocus(answer);
    else if (after)
        form.setFocus(*after);
    else if (item + 1 < size())
        form.setFocus(box(item + 1));
    else if (m_afterLast)
        form.setFocus(*m_afterLast);
}

void AnswerBoxes::clear()
{
    m_clearing = true;
    for (TextBox* answer : m_boxes)
        answer->setText("");
    m_clearing = false;
}

void AnswerBoxes::empty(int item)
{
    m_clearing = true;
    box(item).setText("");
    m_clearing = false;
}

TextBox* AnswerBoxes::firstEmpty() const
{
    for (TextBox* answer : m_boxes)
        if (answer->text().empty())
            return answer;
    return nullptr;
}

int AnswerBoxes::answer(int item) const
{
    const std::string& text = box(item).text();
    // Anything but one digit from 1 to 5 reads as 0.
    return text.size() == 1 && text[0] >= '1' && text[0] <= '5' ? text[0] - '0' : 0;
}

} // namespace tav
