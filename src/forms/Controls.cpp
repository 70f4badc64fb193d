/*
 * Implements the toolkit-neutral controls. Each control registers with its form when built and
 * unregisters when destroyed. A setter stores the property and calls changed(), which refreshes
 * the attached view, if one is attached. Most setters return early when the value is unchanged, so
 * the view and the callbacks run only on a real change. A callback such as onChange, onClick or
 * onCurrentChange fires after the view is refreshed. Table keeps no rows of its own, only a count
 * and a function that gives each cell's text.
 */
#include "forms/Controls.h"

#include "codec/QrCode.h"
#include "forms/Form.h"

namespace tav {

Control::Control(Form& form, std::string name, ControlKind kind)
    : m_form(form)
    , m_name(std::move(name))
    , m_kind(kind)
{
    form.registerControl(*this);
}

Control::~Control()
{
    // Undoes the registration the constructor made, so the form drops the control when it goes.
    m_form.unregisterControl(*this);
}

void Control::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    changed();
}

void Control::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    changed();
}

void Control::setAccessibleName(std::string name)
{
    if (name == m_accessibleName)
        return;
    m_accessibleName = std::move(name);
    changed();
}

void Control::setToolTip(std::string toolTip)
{
    // Unlike the other setters, this refreshes the view even when the tooltip is the same.
    m_toolTip = std::move(toolTip);
    changed();
}

void Control::changed()
{
    // With no view attached, the new value is only stored.
    if (m_view)
        m_view->refresh();
}

Label::Label(Form& form, std::string name, std::string caption)
    : Control(form, std::move(name), ControlKind::Label)
    , m_caption(std::move(caption))
{
}

void Label::setCaption(std::string caption)
{
    if (caption == m_caption)
        return;
    m_caption = std::move(caption);
    changed();
}

TextBox::TextBox(Form& form, std::string name, int maxLength)
    : Control(form, std::move(name), ControlKind::TextBox)
    , m_maxLength(maxLength)
{
}

void TextBox::setText(std::string text)
{
    // Truncates before comparing: with maxLength 60, a 70-byte text keeps its first 60 bytes, and
    // if those equal the current text nothing fires.
    if (m_maxLength > 0 && static_cast<int>(text.size()) > m_maxLength)
        text.resize(static_cast<std::size_t>(m_maxLength));
    if (text == m_text)
        return;
    m_text = std::move(text);
    changed();
    // Fires for programmatic changes as well as keystrokes, after the view has refreshed.
    if (onChange)
        onChange();
}

void TextBox::setLocked(bool locked)
{
    m_locked = locked;
    changed();
}

void TextBox::setMultiLine(bool multiLine)
{
    m_multiLine = multiLine;
    changed();
}

void TextBox::setGrey(bool grey)
{
    m_grey = grey;
    changed();
}

void TextBox::setMarked(bool marked)
{
    if (m_marked == marked)
        return;
    m_marked = marked;
    changed();
}

TextBox::Key TextBox::typeCharacter(char c)
{
    // A locked or full box drops the key without a refusal, so the front end beeps only when the
    // filter refuses.
    if (m_locked || (m_maxLength > 0 && static_cast<int>(m_text.size()) >= m_maxLength))
        return Key::Ignored;
    auto mapped = filtered(std::string(1, c));
    if (!mapped)
        return Key::Refused;
    setText(m_text + *mapped);
    return Key::Accepted;
}

std::optional<std::string> TextBox::filtered(const std::string& text) const
{
    // With no filter the text passes unchanged. Otherwise a single refused character refuses the
    // whole text.
    if (!keyFilter)
        return text;
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto mapped = keyFilter(c);
        if (!mapped)
            return std::nullopt;
        out += *mapped;
    }
    return out;
}

bool TextBox::backspace()
{
    if (m_locked || m_text.empty())
        return false;
    // Removes the last byte, which is one character in the single-byte encoding these texts use.
    setText(m_text.substr(0, m_text.size() - 1));
    return true;
}

CommandButton::CommandButton(Form& form, std::string name, std::string caption)
    : Control(form, std::move(name), ControlKind::CommandButton)
    , m_caption(std::move(caption))
{
}

void CommandButton::setCaption(std::string caption)
{
    if (caption == m_caption)
        return;
    m_caption = std::move(caption);
    changed();
}

void CommandButton::click()
{
    // A hidden or disabled button ignores clicks, whoever sends them.
    if (!enabled() || !visible())
        return;
    if (onClick)
        onClick();
}

CheckBox::CheckBox(Form& form, std::string name, std::string caption, bool checked)
    : Control(form, std::move(name), ControlKind::CheckBox)
    , m_caption(std::move(caption))
    , m_checked(checked)
{
}

void CheckBox::setChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    changed();
    // Fires on programmatic changes too; click() toggles through here.
    if (onClick)
        onClick();
}

OptionButton::OptionButton(
    Form& form, std::string name, std::string caption, std::string group, bool selected)
    : Control(form, std::move(name), ControlKind::OptionButton)
    , m_caption(std::move(caption))
    , m_group(std::move(group))
    , m_selected(selected)
{
}

void OptionButton::select()
{
    // Remembered before the form handles the group, so the view refreshes only when this button
    // was not already selected.
    const bool wasSelected = m_selected;
    m_selected = true;
    form().optionSelected(*this);
    if (!wasSelected)
        changed();
    // Fires even when the button was already selected.
    if (onClick)
        onClick();
}

void OptionButton::deselect()
{
    if (!m_selected)
        return;
    m_selected = false;
    changed();
}

ChartBox::ChartBox(Form& form, std::string name)
    : Control(form, std::move(name), ControlKind::Chart)
{
}

void ChartBox::setChart(ProfileChart chart)
{
    if (chart == m_chart)
        return;
    m_chart = std::move(chart);
    changed();
}

QrCodeBox::QrCodeBox(Form& form, std::string name)
    : Control(form, std::move(name), ControlKind::QrCode)
{
}

void QrCodeBox::setText(std::string text)
{
    if (text == m_text)
        return;
    m_text = std::move(text);
    // The modules are rebuilt only when the text actually changes.
    m_modules = qrModules(m_text);
    changed();
}

Table::Table(Form& form, std::string name, std::vector<std::string> headings)
    : Control(form, std::move(name), ControlKind::Table)
    , m_headings(std::move(headings))
{
}

std::string Table::cell(std::size_t row, std::size_t column) const
{
    // Gives an empty string for a row or column out of range, or when no cell function is set.
    return row < m_rowCount && column < m_headings.size() && m_cells ? m_cells(row, column) : std::string();
}

void Table::setRows(std::size_t count, Cells cells)
{
    m_rowCount = count;
    m_cells = std::move(cells);
    // Bumped even when the count stays the same, so a view also reads rows again when they are
    // only reordered.
    ++m_rowsSet;
    m_current = count > 0 ? std::optional<std::size_t>(0) : std::nullopt;
    changed();
    // Fires on every setRows, even when row 0 was already current.
    if (onCurrentChange)
        onCurrentChange();
}

void Table::setCurrent(std::optional<std::size_t> row)
{
    // A row past the end clears the current row: with 5 rows, setCurrent(5) leaves none current.
    if (row && *row >= m_rowCount)
        row.reset();
    if (row == m_current)
        return;
    m_current = row;
    changed();
    if (onCurrentChange)
        onCurrentChange();
}

void Table::setSortIndicator(std::optional<std::size_t> column, bool descending)
{
    if (column == m_sortColumn && descending == m_sortDescending)
        return;
    m_sortColumn = column;
    m_sortDescending = descending;
    changed();
}

void Table::clickHeading(std::size_t column)
{
    // A click on a heading index beyond the last heading is ignored.
    if (column < m_headings.size() && onHeadingClick)
        onHeadingClick(column);
}

void Table::activate()
{
    // Does nothing when no row is current.
    if (m_current && onActivate)
        onActivate();
}

} // namespace tav
