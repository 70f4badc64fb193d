#pragma once

#include "forms/Controls.h"
#include "forms/Layout.h"

#include <string>
#include <vector>

#include <optional>

namespace tav {

class Program;
class Ui;

// The keys a user presses besides characters.
enum class SpecialKey { Backspace, Enter, Escape, Tab, Space, Down, Up, Left, Right };

// A front end that shows a form implements this.
class FormView {
public:
    virtual ~FormView() = default;
    virtual void captionChanged() = 0;
    virtual void focusChanged() = 0;
    // The form is being destroyed while this view still shows it; the view
    // must not reach for the form again.
    virtual void formDestroyed() { }
};

// A form: its controls (members of the subclass, registered in declaration
// order), its layout, its caption and where the focus is. Subclasses put their
// event handlers on the controls and their initialisation in activate().
class Form {
public:
    Form(Program& program, std::string name, std::string caption);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& name() const { return m_name; }
    const std::string& caption() const { return m_caption; }
    void setCaption(std::string caption);

    Program& program() const { return m_program; }
    const std::vector<Control*>& controls() const { return m_controls; }
    Control* find(const std::string& name) const;

    Control* focused() const { return m_focused; }
    // Moves the focus; the control's focus-enter event fires when it came from
    // elsewhere. A control that cannot take the focus is left alone.
    void setFocus(Control& control);

    // The activation handler: runs when the form is shown, and again each
    // time a form shown over it (a notice, the screen report viewer) closes.
    virtual void activate() { }
    // Runs the activation handler; the program calls it.
    void activated()
    {
        ++m_activations;
        activate();
    }
    // Whether the activation running is a return to the form (a form over it
    // closed) rather than its first. Steps that would throw away what the
    // operator keyed run on the first activation only.
    bool returning() const { return m_activations > 1; }

    // Only a form that has a window close box answers its click.
    virtual bool hasCloseBox() const { return false; }
    virtual void closeBoxClicked() { }
    // The button that leaves a form without a close box when its window is
    // asked to close (Alt+F4, the window menu): the cancel button, unless the
    // form's way out is one that Esc must not press (ending the program).
    virtual CommandButton* wayOut();

    // A form that answers keys itself, whatever has the focus (the
    // respondent view takes its answers from the digit keys): true when it
    // took the key, which then goes no further.
    virtual bool keyTyped(char c)
    {
        (void)c;
        return false;
    }
    virtual bool keyPressed(SpecialKey key)
    {
        (void)key;
        return false;
    }
    // A form that stands alone while it is up: no other form of the program
    // is shown or reachable until it closes.
    virtual bool isolates() const { return false; }
    // Whether the form takes the whole screen (a form that isolates, unless
    // the settings ask for a window).
    virtual bool fullScreen() const { return false; }
    // Whether the form is read at a distance by someone other than the
    // operator: type larger than the rest of the program's.
    virtual bool largeType() const { return false; }
    // The operator's chord (Ctrl+Shift+O) on a form that isolates: the way
    // the operator takes the screen back.
    virtual void operatorChord() { }

    // The Esc key presses the cancel button, if the form has one.
    void pressCancel();

    // What a user does to the form, as every front end reports it.
    //
    // A character typed into the focused control: a text box that answers
    // keys (the report viewer) gets its key-down event; any other text box
    // takes the character as typed (see TextBox::typeCharacter), and a refused
    // character beeps. nullopt is a character the files cannot hold.
    void typeKey(std::optional<char> c);
    void pressKey(SpecialKey key);
    // The user's edit of a box's whole text (what a line editor reports): taken
    // through the box's key filter, or refused with a beep.
    void editText(TextBox& box, const std::optional<std::string>& text);
    // A mouse click: the control takes the focus, then, if the form is still
    // loaded, acts as its kind does. Hidden or disabled controls ignore it.
    void click(Control& control);
    // A close request on the form's window (its close box, Alt+F4): the
    // close box's click, or else the way out's.
    void requestClose();
    void beep();

    // Whether the program has the form loaded (shown and not yet unloaded).
    bool loaded() const { return m_ui != nullptr; }
    // Set by the program as it loads and unloads the form.
    void setLoaded(Ui* ui) { m_ui = ui; }

    const LayoutNode& layout() const { return m_layout; }
    void setView(FormView* view) { m_view = view; }

    // A form shown over another (a notice, the viewer) names its owner.
    Form* owner() const { return m_owner; }
    void setOwner(Form* owner) { m_owner = owner; }

protected:
    void setLayout(LayoutNode layout) { m_layout = std::move(layout); }

private:
    CommandButton* cancelButton() const;
    friend class Control;
    friend class OptionButton;
    void registerControl(Control& control) { m_controls.push_back(&control); }
    void unregisterControl(Control& control);
    void optionSelected(OptionButton& selected);
    void focusNext();

    Program& m_program;
    std::string m_name;
    std::string m_caption;
    std::vector<Control*> m_controls;
    Control* m_focused = nullptr;
    LayoutNode m_layout;
    FormView* m_view = nullptr;
    Form* m_owner = nullptr;
    Ui* m_ui = nullptr;
    int m_activations = 0;
};

} // namespace tav
