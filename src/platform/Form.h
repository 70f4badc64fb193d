#pragma once

#include "platform/Controls.h"
#include "platform/Layout.h"

#include <string>
#include <vector>

namespace tav {

class Program;

// A front end that shows a form implements this.
class FormView {
public:
    virtual ~FormView() = default;
    virtual void captionChanged() = 0;
    virtual void focusChanged() = 0;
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

    // The activation handler: runs each time the form is shown.
    virtual void activate() {}

    // Only a form that has a window close box answers its click.
    virtual bool hasCloseBox() const { return false; }
    virtual void closeBoxClicked() {}

    // The Esc key presses the cancel button, if the form has one.
    void pressCancel();

    const LayoutNode& layout() const { return m_layout; }
    void setView(FormView* view) { m_view = view; }

    // A form shown over another (a notice, the viewer) names its owner.
    Form* owner() const { return m_owner; }
    void setOwner(Form* owner) { m_owner = owner; }

protected:
    void setLayout(LayoutNode layout) { m_layout = std::move(layout); }

private:
    friend class Control;
    friend class OptionButton;
    void registerControl(Control& control) { m_controls.push_back(&control); }
    void unregisterControl(Control& control);
    void optionSelected(OptionButton& selected);

    Program& m_program;
    std::string m_name;
    std::string m_caption;
    std::vector<Control*> m_controls;
    Control* m_focused = nullptr;
    LayoutNode m_layout;
    FormView* m_view = nullptr;
    Form* m_owner = nullptr;
};

} // namespace tav
