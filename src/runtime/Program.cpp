/*
 * Keeps the loaded forms in m_open, oldest first, with the last one active; adopt() appends and
 * announces a form, and unload() removes a form together with the forms shown over it and parks it
 * in m_unloaded. Parked forms are destroyed only by collectGarbage(), which handle() calls after
 * the outermost event, so a form may unload itself inside its own handler. handle() runs one event
 * at a time and turns any exception into a message. The history store opens on first use and is
 * dropped when the History setting changes.
 */
#include "runtime/Program.h"

#include "platform/Ui.h"

#include <algorithm>
#include <exception>
#include <new>

namespace tav {

Program::Program(Platform platform, ProgramForms forms)
    : m_platform(std::move(platform))
    , m_forms(std::move(forms))
    , m_tav({m_platform.files, m_platform.printer, m_platform.clock, m_platform.ui,
          [this] { adopt(m_forms.viewer(*this), activeForm()); }})
{
}

Program::~Program() = default;

void Program::setSettings(Settings settings)
{
    // A changed History setting drops the open store, and the next history() call opens the new
    // one.
    if (settings.history != m_settings.history)
        m_history.reset();
    m_settings = std::move(settings);
}

HistoryStore& Program::history()
{
    if (!m_history)
        m_history = openHistory();
    return *m_history;
}

std::unique_ptr<HistoryStore> Program::openHistory()
{
    return openHistoryWith(m_platform.openHistory, files(), m_settings.history);
}

void Program::start()
{
    adopt(m_forms.first(*this), nullptr);
}

Form& Program::moveToMainMenu(Form& current)
{
    // The store is kept for the program's life; each way back to the menu
    // takes the history folder as it is found now (a drive mounted again).
    if (m_history)
        m_history->startRun();
    // The menu is shown before the current form is unloaded, so at least one form stays open
    // throughout the switch.
    Form& next = adopt(m_forms.mainMenu(*this), nullptr);
    unload(current);
    return next;
}

Form& Program::adopt(std::unique_ptr<Form> form, Form* owner)
{
    Form& shown = *form;
    shown.setOwner(owner);
    shown.setLoaded(&ui());
    m_open.push_back(std::move(form));
    ui().formShown(shown);
    shown.activated();
    // activated() may already have moved on and unloaded the form (the first form's start-up
    // does), so activation is announced only while it is still open.
    if (!m_ended
        && std::any_of(m_open.begin(), m_open.end(), [&](const auto& f) { return f.get() == &shown; }))
        ui().formActivated(shown);
    return shown;
}

void Program::unload(Form& form)
{
    auto it = std::find_if(m_open.begin(), m_open.end(), [&](const auto& f) { return f.get() == &form; });
    if (it == m_open.end())
        return;
    // Held here until parked, so the form outlives the recursive unloads and the calls to the ui.
    std::unique_ptr<Form> unloaded = std::move(*it);
    m_open.erase(it);
    form.setLoaded(nullptr);
    // Forms shown over this one go with it.
    for (Form* other : openForms())
        if (other->owner() == &form)
            unload(*other);
    ui().formClosed(form);
    m_unloaded.push_back(std::move(unloaded));
    // The form this one was shown over is active again, and activates again.
    Form* owner = form.owner();
    // The owner activates again only if it is now on top; its activated() may unload it, hence the
    // loaded() check.
    if (owner && !m_ended && owner == activeForm()) {
        owner->activated();
        if (owner->loaded())
            ui().formReturnedTo(*owner);
    }
}

void Program::end()
{
    if (m_ended)
        return;
    m_ended = true;
    m_tav.CloseAllFiles();
    // Newest first, so each owner outlasts the forms shown over it.
    while (!m_open.empty())
        unload(*m_open.back());
    ui().programEnded();
}

std::vector<Form*> Program::openForms() const
{
    std::vector<Form*> forms;
    for (const auto& f : m_open)
        forms.push_back(f.get());
    return forms;
}

Form* Program::activeForm() const
{
    return m_open.empty() ? nullptr : m_open.back().get();
}

Form* Program::findForm(const std::string& name) const
{
    for (auto it = m_open.rbegin(); it != m_open.rend(); ++it)
        if ((*it)->name() == name)
            return it->get();
    return nullptr;
}

bool Program::handle(const std::function<void()>& event)
{
    // An event arriving during another is dropped, so handlers never nest.
    if (m_depth > 0)
        return false;
    // Lowers the depth again however the block is left.
    struct Depth {
        int& depth;
        explicit Depth(int& d)
            : depth(d)
        {
            ++depth;
        }
        ~Depth() { --depth; }
    };
    {
        Depth inside(m_depth);
        // Nothing may escape a handler: the operator hears what went wrong
        // and the program goes on with the next event.
        try {
            event();
        } catch (const std::bad_alloc&) {
            ui().message("Tavolin ran out of memory and could not finish this step.");
        } catch (const std::exception& error) {
            ui().message(std::string("Tavolin could not finish this step: ") + error.what());
        } catch (...) {
            ui().message("Tavolin could not finish this step.");
        }
    }
    // Reached only by the outermost event, so no form is destroyed while a handler of it is still
    // running.
    collectGarbage();
    return true;
}

void Program::collectGarbage()
{
    m_unloaded.clear();
}

} // namespace tav
