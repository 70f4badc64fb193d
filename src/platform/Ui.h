#pragma once

#include <string>

namespace tav {

class Form;

// What the forms need from a user interface. The desktop front end, the headless
// driver and the tests each implement it.
class Ui {
public:
    virtual ~Ui() = default;
    virtual void beep() = 0;
    // A modal message with an OK button; returns once it was acknowledged.
    virtual void message(const std::string& text) = 0;
    // The same for a message that informs rather than warns of a refusal or
    // a failure.
    virtual void notice(const std::string& text) { message(text); }
    // A form was loaded and shown (it is now the active one, or a notice over its
    // owner); the front end attaches its views here.
    virtual void formShown(Form& form) = 0;
    // The form's activation handler has run (and the form is still loaded).
    virtual void formActivated(Form& form) { (void)form; }
    // A form is being unloaded; it is destroyed once the current event is done.
    virtual void formClosed(Form& form) = 0;
    virtual void programEnded() = 0;
    // Whether a font family, or a stand-in for it, can be used for the reports.
    virtual bool fontAvailable(const std::string& family) = 0;
    // A one-line note for the status line (where a print job went).
    virtual void status(const std::string& text) = 0;
};

} // namespace tav
