/*
 * Keeps one FormWindow for each shown form in a map keyed by form, and routes user and background
 * events through handle, which runs each in the program and then hands the Qt focus to the active
 * form's window. Message boxes, file choosers and choice dialogs are parented to the active
 * window, which is activated again once they return. A form that isolates hides every other
 * visible top-level window until it closes. Windows are held through QPointer, so one already
 * deleted reads as null.
 */
#include "qt/QtUi.h"

#include "qt/BackgroundTasks.h"
#include "qt/FileChooser.h"
#include "qt/FormWindow.h"
#include "qt/OkMessage.h"
#include "qt/QtText.h"
#include "qt/ReportFonts.h"
#include "runtime/Program.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>

namespace tav {

QtUi::QtUi()
    : m_background(std::make_unique<BackgroundTasks>([this](const std::function<void()>& event) {
        if (!m_program || handling())
            return false;
        handle(*m_program, event);
        return true;
    }))
{
    installFontStandIns();
}

QtUi::~QtUi()
{
    // The background tasks go first, so none of their callbacks, which use this object, run while
    // the windows are deleted.
    m_background.reset();
    for (auto& [form, window] : m_windows) {
        if (window) {
            window->detach();
            delete window;
        }
    }
}

void QtUi::beep()
{
    ++m_beeps;
    QApplication::beep();
    if (FormWindow* window = activeWindow())
        window->flashFocused();
}

void QtUi::message(const std::string& text)
{
    show(text, QMessageBox::Warning);
}

void QtUi::notice(const std::string& text)
{
    show(text, QMessageBox::Information);
}

void QtUi::show(const std::string& text, QMessageBox::Icon icon, const QString& path,
    const QString& openCaption, const QString& title)
{
    FormWindow* parent = activeWindow();
    // Example: with no title given and the active window's form captioned X, the box is titled X;
    // with no active window, or one without a form, the title is empty.
    const QString shownTitle = !title.isEmpty() ? title
        : parent && parent->form()              ? toQString(parent->form()->caption())
                                                : QString();
    OkMessage::show(parent, shownTitle, toQString(text), icon, path, openCaption);
    if (parent)
        parent->activateWindow();
}

void QtUi::formShown(Form& form)
{
    // The program is taken from each shown form, so activeWindow works before any event has been
    // handled.
    m_program = &form.program();
    // An owner form that has no window gives the new window no owner.
    FormWindow* owner = form.owner() ? windowOf(*form.owner()) : nullptr;
    auto* window = new FormWindow(form, *this, owner);
    m_windows[&form] = window;
    // The print form's status line tells the last job, not an earlier PDF.
    if (owner && window->showsReport())
        owner->showStatus(QStringLiteral("Shown on the screen"));
    // Other windows are hidden before this one is shown.
    if (form.isolates()) {
        m_isolating = &form;
        hideAllBut(*window);
    }
    window->centre();
    if (window->fullScreen())
        window->showFullScreen();
    else
        window->show();
    window->activateWindow();
}

void QtUi::hideAllBut(const FormWindow& window)
{
    std::vector<QWidget*> shown;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget != &window && widget->isVisible())
            shown.push_back(widget);
    for (QWidget* widget : shown) {
        // Kept as QPointer, so a window deleted while hidden is skipped when the others come back.
        m_hidden.emplace_back(widget);
        widget->hide();
    }
}

void QtUi::showHidden()
{
    std::vector<QPointer<QWidget>> hidden = std::move(m_hidden);
    m_hidden.clear();
    for (const QPointer<QWidget>& widget : hidden) {
        // A form unloaded meanwhile keeps its window hidden until it goes.
        auto* window = qobject_cast<FormWindow*>(widget.data());
        // A plain widget is shown again if it still exists; a FormWindow only while it still has a
        // form.
        if (widget && (!window || window->form()))
            widget->show();
    }
    if (FormWindow* active = activeWindow()) {
        active->raise();
        active->activateWindow();
    }
}

void QtUi::formActivated(Form& form)
{
    // The activation handler fills in texts that change the window's size.
    if (FormWindow* window = windowOf(form)) {
        window->centre();
        window->focusChanged();
    }
}

void QtUi::formReturnedTo(Form& form)
{
    // Where the user left the window, with the focus the activation chose.
    if (FormWindow* window = windowOf(form)) {
        window->raise();
        window->activateWindow();
        window->focusChanged();
    }
}

void QtUi::formClosed(Form& form)
{
    // The form's background work is released even when the form has no window.
    m_background->release(form);
    auto it = m_windows.find(&form);
    if (it == m_windows.end())
        return;
    // A QPointer copy, since erasing the entry drops the map's own.
    QPointer<FormWindow> window = it->second;
    m_windows.erase(it);
    if (window) {
        window->detach();
        window->hide();
        // deleteLater defers the delete to the event loop, so code still running for the window
        // does not meet a deleted object.
        window->deleteLater();
    }
    if (&form == m_isolating) {
        m_isolating = nullptr;
        // The program's other windows come back, unless it is ending.
        if (form.program().ended())
            m_hidden.clear();
        else
            showHidden();
    }
}

void QtUi::programEnded()
{
    // A cancelled search may still be reading through the program's files.
    m_background->finish();
    QCoreApplication::quit();
}

bool QtUi::fontAvailable(const std::string& family)
{
    return fontFamilyAvailable(toQString(family));
}

void QtUi::copyText(const std::string& text)
{
    QApplication::clipboard()->setText(toQString(text));
}

void QtUi::status(const std::string& text)
{
    m_said = toQString(text);
    // The window the note went to is remembered, so handle can repeat the note when another window
    // ends the event active.
    m_saidOn = activeWindow();
    if (m_saidOn)
        m_saidOn->showStatus(m_said);
}

void QtUi::offerPdf(const QString& path)
{
    if (FormWindow* window = activeWindow())
        window->offerPdf(path);
}

std::optional<ChosenFile> QtUi::chooseFile(const FileDialog& dialog)
{
    FormWindow* parent = activeWindow();
    std::optional<ChosenFile> chosen = FileChooser::choose(parent, dialog);
    if (parent)
        parent->activateWindow();
    return chosen;
}

bool QtUi::progress(const std::string& title, const std::string& text, std::size_t done, std::size_t total)
{
    // The dialog is made once per task and reused until progressEnded deletes it; the QPointer
    // then reads null, so the next task makes a new one.
    if (!m_progress) {
        m_progress = new QProgressDialog(activeWindow());
        m_progress->setWindowTitle(toQString(title));
        m_progress->setCancelButtonText(QStringLiteral("&Cancel"));
        // Modal, so that setValue() lets the Cancel button be pressed between rows.
        m_progress->setWindowModality(Qt::WindowModal);
        m_progress->setMinimumDuration(0);
        m_progress->setAutoClose(false);
        // Without auto close and auto reset the dialog stays up when done reaches total, until
        // progressEnded.
        m_progress->setAutoReset(false);
        m_progress->setMinimumWidth(420);
    }
    m_progress->setMaximum(static_cast<int>(total));
    m_progress->setLabelText(toQString(text));
    m_progress->setValue(static_cast<int>(done));
    // False once Cancel was pressed, and it stays false for this dialog since auto reset is off.
    return !m_progress->wasCanceled();
}

void QtUi::progressEnded()
{
    // Deleting through data() does nothing when the dialog is already gone, and the QPointer
    // clears itself.
    delete m_progress.data();
}

std::optional<std::size_t> QtUi::chooseOne(const Choice& choice)
{
    FormWindow* parent = activeWindow();
    std::optional<std::size_t> picked = FileChooser::ask(parent, choice);
    if (parent)
        parent->activateWindow();
    return picked;
}

void QtUi::summary(const TaskSummary& summary)
{
    // The summary's path is decoded with the file system's encoding, not as Windows-1252.
    show(summary.text, QMessageBox::Information, QFile::decodeName(summary.path.c_str()),
        toQString(summary.openCaption), toQString(summary.title));
}

void QtUi::handle(Program& program, const std::function<void()>& event)
{
    m_program = &program;
    // Cleared per event, so only a note said during this event is repeated.
    m_said.clear();
    m_saidOn = nullptr;
    // When Program::handle returns false, windows and focus are left as they are.
    if (!program.handle(event))
        return;
    // The active form's window takes the keyboard back (after a message box,
    // or when a window over it closed) with the form's focus. A note said on
    // the way stays in sight on the window the event ended on.
    if (FormWindow* window = activeWindow()) {
        if (!m_said.isEmpty() && window != m_saidOn)
            window->showStatus(m_said);
        if (!window->isActiveWindow())
            window->activateWindow();
        window->focusChanged();
    }
}

void QtUi::afterPause(Form& form, int milliseconds, std::function<void()> fire)
{
    // A form with no window runs fire at once, with no pause.
    if (FormWindow* window = windowOf(form))
        window->afterPause(milliseconds, std::move(fire));
    else
        fire();
}

void QtUi::inBackground(
    Form& form, std::function<void(const BackgroundTask&)> work, std::function<void()> done)
{
    m_background->start(form, std::move(work), std::move(done));
}

void QtUi::cancelBackground(Form& form)
{
    m_background->cancel(form);
}

bool QtUi::handling() const
{
    return m_program && m_program->handling();
}

FormWindow* QtUi::windowOf(const Form& form) const
{
    auto it = m_windows.find(&form);
    // A window deleted elsewhere also gives null through its QPointer.
    return it == m_windows.end() ? nullptr : it->second.data();
}

FormWindow* QtUi::activeWindow() const
{
    if (!m_program)
        return nullptr;
    Form* active = m_program->activeForm();
    return active ? windowOf(*active) : nullptr;
}

} // namespace tav
