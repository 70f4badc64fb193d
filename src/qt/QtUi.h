#pragma once

#include "platform/Ui.h"

#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace tav {

class BackgroundTasks;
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
    void formReturnedTo(Form& form) override;
    void formClosed(Form& form) override;
    void programEnded() override;
    bool fontAvailable(const std::string& family) override;
    void status(const std::string& text) override;
    void copyText(const std::string& text) override;
    void afterPause(Form& form, int milliseconds, std::function<void()> fire) override;
    // Work on a thread of the form's own; posts and done through handle().
    void inBackground(
        Form& form, std::function<void(const BackgroundTask&)> work, std::function<void()> done) override;
    void cancelBackground(Form& form) override;
    // Offers the PDF just written on the active window's status line.
    void offerPdf(const QString& path);
    std::optional<ChosenFile> chooseFile(const FileDialog& dialog) override;
    bool progress(
        const std::string& title, const std::string& text, std::size_t done, std::size_t total) override;
    void progressEnded() override;
    std::optional<std::size_t> chooseOne(const Choice& choice) override;
    void summary(const TaskSummary& summary) override;

    // Runs one event against the forms (see Program::handle); once it is done,
    // the Qt focus follows the form's focus.
    void handle(Program& program, const std::function<void()>& event);
    bool handling() const;

    // The window of a loaded form, or null.
    FormWindow* windowOf(const Form& form) const;
    int beeps() const { return m_beeps; }

private:
    // Titled after the active form unless a title is given.
    void show(const std::string& text, QMessageBox::Icon icon, const QString& path = {},
        const QString& openCaption = {}, const QString& title = {});
    FormWindow* activeWindow() const;
    // A form that isolates stands alone: every other window of the program
    // is hidden until it closes.
    void hideAllBut(const FormWindow& window);
    void showHidden();

    Program* m_program = nullptr;
    // The status note said during the event being handled.
    QString m_said;
    QPointer<FormWindow> m_saidOn;
    QPointer<QProgressDialog> m_progress;
    std::map<const Form*, QPointer<FormWindow>> m_windows;
    // The form standing alone, and the windows hidden for it.
    const Form* m_isolating = nullptr;
    std::vector<QPointer<QWidget>> m_hidden;
    int m_beeps = 0;
    std::unique_ptr<BackgroundTasks> m_background;
};

} // namespace tav
