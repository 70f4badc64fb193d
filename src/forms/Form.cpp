/*
 * Turns what a front end reports (typed characters, special keys, whole-text edits, clicks and
 * close requests) into focus moves and control actions. Keys go first to the form's own keyTyped
 * or keyPressed, then to a focused text box's key-down handler, and only then to the default
 * handling here. click() moves the focus before it acts, and it acts only while the form is still
 * loaded. The view hears of caption and focus changes only when they really change, and m_focused
 * is cleared when its control unregisters.
 */
#include "forms/Form.h"

#include "platform/Ui.h"

#include <algorithm>

namespace tav {

Form::Form(Program& program, std::string name, std::string caption)
    : m_program(program)
    , m_name(std::move(name))
    , m_caption(std::move(caption))
{
}

Form::~Form()
{
    // The view can outlive the form, so it is told here and must drop its pointer to it.
    if (m_view)
        m_view->formDestroyed();
}

void Form::setCaption(std::string caption)
{
    // An unchanged caption does not notify the view.
    if (caption == m_caption)
        return;
    m_caption = std::move(caption);
    if (m_view)
        m_view->captionChanged();
}

Control* Form::find(const std::string& name) const
{
    // Controls are searched in registration order, so with two controls of one name only the first
    // can be found.
    auto it = std::find_if(
        m_controls.begin(), m_controls.end(), [&](const Control* c) { return c->name() == name; });
    return it == m_controls.end() ? nullptr : *it;
}

void Form::setFocus(Control& control)
{
    // Refocusing the control that already has the focus neither notifies the view nor fires
    // onFocusEnter again.
    if (!control.canFocus() || m_focused == &control)
        return;
    // The focus is moved before the view and the handler hear of it, so both see the new focused
    // control.
    m_focused = &control;
    if (m_view)
        m_view->focusChanged();
    if (control.onFocusEnter)
        control.onFocusEnter();
}

CommandButton* Form::cancelButton() const
{
    // The first cancel button in registration order wins, whether or not it is visible or enabled.
    for (Control* c : m_controls) {
        if (c->kind() == ControlKind::CommandButton) {
            auto* button = static_cast<CommandButton*>(c);
            if (button->isCancel())
                return button;
        }
    }
    return nullptr;
}

CommandButton* Form::wayOut()
{
    // By default the way out is the cancel button; a form overrides this where Esc and a close
    // request must differ.
    return cancelButton();
}

void Form::pressCancel()
{
    if (CommandButton* button = cancelButton())
        button->click();
}

void Form::beep()
{
    if (m_ui)
        m_ui->beep();
}

namespace {

    TextBox* asTextBox(Control* control)
    {
        return control && control->kind() == ControlKind::TextBox ? static_cast<TextBox*>(control) : nullptr;
    }

} // namespace

void Form::typeKey(std::optional<char> c)
{
    // Only a real character is offered to the form's own key handling; nullopt skips straight to
    // the focused box.
    if (c && keyTyped(*c))
        return;
    TextBox* box = asTextBox(m_focused);
    if (!box)
        return;
    // A box with a key-down handler takes every keystroke this way, nullopt included, and nothing
    // is typed.
    if (box->onKeyDown) {
        box->onKeyDown();
        return;
    }
    // A character the files cannot hold beeps without reaching the box.
    if (!c || box->typeCharacter(*c) == TextBox::Key::Refused)
        beep();
}

void Form::pressKey(SpecialKey key)
{
    if (keyPressed(key))
        return;
    // A local copy, because a steering box hands some keys to another control while the focus
    // itself stays on the box.
    Control* focused = m_focused;
    TextBox* box = asTextBox(focused);
    if (box && box->onKeyDown) {
        box->onKeyDown();
        return;
    }
    // Up, Down and Enter on a box that steers another control act on that control, and box is
    // cleared so that Enter clicks or activates it instead of being ignored as a text-box key; for
    // example, Down in a box steering a table moves the table's row.
    if (box && box->steers
        && (key == SpecialKey::Down || key == SpecialKey::Up || key == SpecialKey::Enter)) {
        focused = box->steers;
        box = nullptr;
    }
    switch (key) {
    case SpecialKey::Backspace:
        if (box)
            box->backspace();
        break;
    case SpecialKey::Enter:
        // Enter activates a table, clicks any other non-box control, and does nothing in a text
        // box.
        if (auto* table = dynamic_cast<Table*>(focused))
            table->activate();
        else if (focused && !box)
            click(*focused);
        break;
    case SpecialKey::Space:
        if (focused && !box)
            click(*focused);
        break;
    case SpecialKey::Escape:
        pressCancel();
        break;
    case SpecialKey::Tab:
        focusNext();
        break;
    case SpecialKey::Down:
    case SpecialKey::Up:
        // A table moves its current row; a one-line box moves nothing.
        if (auto* table = dynamic_cast<Table*>(focused); table && table->rowCount() > 0) {
            // With no current row, Down and Up both select row 0; Down on the last row and Up on
            // row 0 stay put, so with 5 rows Down from row 4 gives min(5, 4) = 4.
            const std::size_t row = table->current().value_or(0);
            if (key == SpecialKey::Down && table->current())
                table->setCurrent(std::min(row + 1, table->rowCount() - 1));
            else if (key == SpecialKey::Up)
                table->setCurrent(row > 0 ? row - 1 : 0);
            else
                table->setCurrent(0);
        }
        break;
    case SpecialKey::Left:
    case SpecialKey::Right:
        break;
    }
}

void Form::editText(TextBox& box, const std::optional<std::string>& text)
{
    // Missing text, or text the box's filter rejects, beeps and leaves the box's text unchanged.
    const std::optional<std::string> accepted = text ? box.filtered(*text) : std::nullopt;
    if (!accepted) {
        beep();
        return;
    }
    box.setText(*accepted);
}

void Form::click(Control& control)
{
    // Hidden or disabled controls take neither the focus nor the click.
    if (!control.visible() || !control.enabled())
        return;
    setFocus(control);
    // The focus-enter handler that setFocus runs may unload the form, and then the click does
    // nothing more.
    if (!loaded())
        return;
    switch (control.kind()) {
    case ControlKind::CommandButton:
        static_cast<CommandButton&>(control).click();
        break;
    case ControlKind::CheckBox:
        static_cast<CheckBox&>(control).click();
        break;
    case ControlKind::OptionButton:
        static_cast<OptionButton&>(control).click();
        break;
    case ControlKind::TextBox:
        // A text box acts on a click only through its onClick handler, when one is set.
        if (auto& onClick = static_cast<TextBox&>(control).onClick)
            onClick();
        break;
    case ControlKind::Label:
    case ControlKind::Chart:
    case ControlKind::QrCode:
    case ControlKind::Table:
        break;
    }
}

void Form::requestClose()
{
    // The way out is pressed through click(), so a hidden or disabled way out ignores the request.
    if (hasCloseBox())
        closeBoxClicked();
    else if (CommandButton* button = wayOut())
        click(*button);
}

void Form::focusNext()
{
    const std::size_t n = m_controls.size();
    auto start = std::find(m_controls.begin(), m_controls.end(), m_focused);
    // With nothing focused, from is the last index, so the search starts at the first control;
    // with the focus on the last of 3 controls it checks 0, 1, then 2, and it can end on the
    // control it started from. With no controls the loop does not run.
    std::size_t from
        = start == m_controls.end() ? n - 1 : static_cast<std::size_t>(start - m_controls.begin());
    for (std::size_t step = 1; step <= n; ++step) {
        Control* next = m_controls[(from + step) % n];
        if (next->canFocus()) {
            setFocus(*next);
            return;
        }
    }
}

void Form::unregisterControl(Control& control)
{
    // Clearing the focus keeps m_focused from pointing at a control that is gone.
    std::erase(m_controls, &control);
    if (m_focused == &control)
        m_focused = nullptr;
}

void Form::optionSelected(OptionButton& selected)
{
    // Selecting an option deselects every other option of the same group on this form.
    for (Control* c : m_controls) {
        if (c != &selected && c->kind() == ControlKind::OptionButton) {
            auto* option = static_cast<OptionButton*>(c);
            if (option->group() == selected.group())
                option->deselect();
        }
    }
}

} // namespace tav
