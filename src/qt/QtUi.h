#pragma once

#include "platform/Ui.h"

#include <QMessageBox>
#include <QPointer>

#include <functional>
#include <map>

namespace tav {

class FormWindow;
class Program;

// The desktop user interface: one window per shown form, real message boxes,
// the system beep. User events reach the forms through handle().
class QtUi : public Ui {
public:
    QtUi();
    ~QtUi() override;
    QtUi(const QtUi&) = delete;
    QtUi& operator=(const QtUi&) = delete;

    void beep() override;
    void message(const std::string& text) override;
    void notice(const std::string& text) override;
    void formShown(Form& form) override;
    void formActivated(Form& form) override;
    void formClosed(Form& form) override;
    void programEnded() override;
    bool fontAvailable(const std::string& family) override;
    void status(const std::string& text) override;

    // Runs one event against the forms (see Program::handle); once it is done,
    // the Qt focus follows the form's focus.
    void handle(Program& program, const std::function<void()>& event);
    bool handling() const;

    // The window of a loaded form, or null.
    FormWindow* windowOf(const Form& form) const;
    int beeps() const { return m_beeps; }

private:
    void show(const std::string& text, QMessageBox::Icon icon);
    FormWindow* activeWindow() const;

    Program* m_program = nullptr;
    std::map<const Form*, QPointer<FormWindow>> m_windows;
    int m_beeps = 0;
};

} // namespace tav
