#pragma once

#include "report/ProfileChart.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tav {

class Form;

enum class ControlKind { Label, TextBox, CommandButton, CheckBox, OptionButton, Chart, QrCode, Table };

// A front end that mirrors a control implements this; the model calls refresh()
// after every change of a visible property.
class ControlView {
public:
    virtual ~ControlView() = default;
    virtual void refresh() = 0;
};

// Toolkit-neutral control. Texts are bytes in Windows-1252, as stored in files.
class Control {
public:
    Control(Form& form, std::string name, ControlKind kind);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& name() const { return m_name; }
    ControlKind kind() const { return m_kind; }
    Form& form() const { return m_form; }

    bool visible() const { return m_visible; }
    void setVisible(bool visible);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    const std::string& toolTip() const { return m_toolTip; }
    void setToolTip(std::string toolTip);
    // What a screen reader says for the control, where its caption is not
    // enough; empty for the caption.
    const std::string& accessibleName() const { return m_accessibleName; }
    void setAccessibleName(std::string name);

    // Labels and charts take no focus; everything else does while visible and
    // enabled.
    bool canFocus() const
    {
        return m_kind != ControlKind::Label && m_kind != ControlKind::Chart && m_kind != ControlKind::QrCode
            && m_visible && m_enabled;
    }

    void setView(ControlView* view) { m_view = view; }

    // Fired each time the focus enters this control from elsewhere.
    std::function<void()> onFocusEnter;

protected:
    void changed();

private:
    Form& m_form;
    std::string m_name;
    ControlKind m_kind;
    bool m_visible = true;
    bool m_enabled = true;
    std::string m_toolTip;
    std::string m_accessibleName;
    ControlView* m_view = nullptr;
};

class Label : public Control {
public:
    Label(Form& form, std::string name, std::string caption = {});
    const std::string& caption() const { return m_caption; }
    void setCaption(std::string caption);

private:
    std::string m_caption;
};

class Table;

class TextBox : public Control {
public:
    TextBox(Form& form, std::string name, int maxLength = 0);

    const std::string& text() const { return m_text; }
    // Sets the text; fires onChange when it differs, whoever changed it.
    void setText(std::string text);

    int maxLength() const { return m_maxLength; } // 0: no limit
    bool locked() const { return m_locked; }
    void setLocked(bool locked);
    bool multiLine() const { return m_multiLine; }
    void setMultiLine(bool multiLine);
    // Drawn on the form's grey instead of the white of a box one types in.
    bool grey() const { return m_grey; }
    void setGrey(bool grey);
    // Framed in red: its content needs the operator's eye (an answer that
    // differs from the first keying).
    bool marked() const { return m_marked; }
    void setMarked(bool marked);

    enum class Key { Accepted, Ignored, Refused };
    // A keystroke at the end of the text, as a user types it: ignored when locked
    // or full, refused (the front end beeps) when the key filter refuses it.
    Key typeCharacter(char c);
    bool backspace();

    // Maps each typed character (upper-casing, say) or refuses it with nullopt.
    std::function<std::optional<char>(char)> keyFilter;
    // The text as the key filter makes it, or nullopt when it refuses a character.
    std::optional<std::string> filtered(const std::string& text) const;

    std::function<void()> onChange;
    // Mouse click or any key in the box (used by the report viewer).
    std::function<void()> onClick;
    std::function<void()> onKeyDown;
    // A list the box searches: while the box has the focus, Up and Down move
    // the list's current row and Enter opens it, as in the list itself.
    Table* steers = nullptr;

private:
    std::string m_text;
    int m_maxLength;
    bool m_locked = false;
    bool m_multiLine = false;
    bool m_grey = false;
    bool m_marked = false;
};

class CommandButton : public Control {
public:
    CommandButton(Form& form, std::string name, std::string caption);
    const std::string& caption() const { return m_caption; }
    void setCaption(std::string caption);
    // The cancel button is pressed by Esc.
    bool isCancel() const { return m_cancel; }
    void setCancel(bool cancel) { m_cancel = cancel; }

    void click();
    std::function<void()> onClick;

private:
    std::string m_caption;
    bool m_cancel = false;
};

class CheckBox : public Control {
public:
    CheckBox(Form& form, std::string name, std::string caption, bool checked = false);
    const std::string& caption() const { return m_caption; }
    bool checked() const { return m_checked; }
    // Changing the value fires onClick, whether the user or the program did it.
    void setChecked(bool checked);
    void click() { setChecked(!m_checked); }
    std::function<void()> onClick;

private:
    std::string m_caption;
    bool m_checked;
};

class OptionButton : public Control {
public:
    OptionButton(Form& form, std::string name, std::string caption, std::string group, bool selected = false);
    const std::string& caption() const { return m_caption; }
    const std::string& group() const { return m_group; }
    bool selected() const { return m_selected; }
    // Selecting clears the other buttons of the group and fires onClick.
    void select();
    void click() { select(); }
    std::function<void()> onClick;

private:
    friend class Form;
    void deselect();

    std::string m_caption;
    std::string m_group;
    bool m_selected;
};

// A profile chart shown on a form; it only shows.
class ChartBox : public Control {
public:
    ChartBox(Form& form, std::string name);
    const ProfileChart& chart() const { return m_chart; }
    void setChart(ProfileChart chart);

private:
    ProfileChart m_chart;
};

// A text (a link) shown as a QR code, for a phone's camera; it only shows.
class QrCodeBox : public Control {
public:
    QrCodeBox(Form& form, std::string name);
    const std::string& text() const { return m_text; }
    void setText(std::string text);
    // The code's modules, row by row, true for dark; none for no text (or
    // one too long for any code).
    const std::vector<std::vector<bool>>& modules() const { return m_modules; }

private:
    std::string m_text;
    std::vector<std::vector<bool>> m_modules;
};

// Rows of cells under column headings, one row current at a time. The rows
// stay with whoever fills the table, which is asked for a cell's text as it is
// shown: a table of a million rows holds none of them.
class Table : public Control {
public:
    using Cells = std::function<std::string(std::size_t row, std::size_t column)>;

    Table(Form& form, std::string name, std::vector<std::string> headings);
    const std::vector<std::string>& headings() const { return m_headings; }

    std::size_t rowCount() const { return m_rowCount; }
    std::string cell(std::size_t row, std::size_t column) const;
    // New rows (or the same rows in a new order); the first becomes current,
    // or none when there are none.
    void setRows(std::size_t count, Cells cells);
    // Counts the times the rows were set, so a view knows when to read them again.
    unsigned rowsSet() const { return m_rowsSet; }

    std::optional<std::size_t> current() const { return m_current; }
    // Fires onCurrentChange when the current row changes; a row past the last is none.
    void setCurrent(std::optional<std::size_t> row);
    // The heading the rows are shown sorted by, and which way.
    std::optional<std::size_t> sortColumn() const { return m_sortColumn; }
    bool sortDescending() const { return m_sortDescending; }
    void setSortIndicator(std::optional<std::size_t> column, bool descending);

    // What a user does: a click on a heading; Enter or a double click on the
    // current row.
    void clickHeading(std::size_t column);
    void activate();

    std::function<void()> onCurrentChange;
    std::function<void()> onActivate;
    std::function<void(std::size_t column)> onHeadingClick;

private:
    std::vector<std::string> m_headings;
    std::size_t m_rowCount = 0;
    Cells m_cells;
    unsigned m_rowsSet = 0;
    std::optional<std::size_t> m_current;
    std::optional<std::size_t> m_sortColumn;
    bool m_sortDescending = false;
};

} // namespace tav
