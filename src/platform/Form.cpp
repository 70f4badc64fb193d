/*
 * Keeps a form's controls as non-owning pointers that Control and OptionButton add and remove, and
 * tracks which control holds the focus. Caption and focus changes are passed to the attached view,
 * if there is one. Esc clicks the first cancel button in registration order, and selecting an
 * option clears the other options of its group.
 */
#include "platform/Form.h"

#include <algorithm>

namespace tav {

Form::Form(Program& program, std::string name, std::string caption)
    : m_program(program)
    , m_name(std::move(name))
    , m_caption(std::move(caption))
{
}

Form::~Form() = default;

void Form::setCaption(std::string caption)
{
    // An unchanged caption returns early, so the view is never told of a change that did not
    // happen.
    if (caption == m_caption)
        return;
    m_caption = std::move(caption);
    if (m_view)
        m_view->captionChanged();
}

Control* Form::find(const std::string& name) const
{
    auto it = std::find_if(m_controls.begin(), m_controls.end(),
                           [&](const Control* c) { return c->name() == name; });
    return it == m_controls.end() ? nullptr : *it;
}

void Form::setFocus(Control& control)
{
    if (!control.canFocus() || m_focused == &control)
        return;
    m_focused = &control;
    if (m_view)
        m_view->focusChanged();
    if (control.onFocusEnter)
        control.onFocusEnter();
}

void Form::pressCancel()
{
    for (Control* c : m_controls) {
        if (c->kind() == ControlKind::CommandButton) {
            auto* button = static_cast<CommandButton*>(c);
            if (button->isCancel()) {
                button->click();
                return;
            }
        }
    }
}

void Form::unregisterControl(Control& control)
{
    std::erase(m_controls, &control);
    // The focus is cleared along with the control, so focused() cannot return a control that has
    // left the form.
    if (m_focused == &control)
        m_focused = nullptr;
}

void Form::optionSelected(OptionButton& selected)
{
    for (Control* c : m_controls) {
        if (c != &selected && c->kind() == ControlKind::OptionButton) {
            auto* option = static_cast<OptionButton*>(c);
            if (option->group() == selected.group())
                option->deselect();
        }
    }
}

} // namespace tav
