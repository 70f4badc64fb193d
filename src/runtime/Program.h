#pragma once

#include "forms/Form.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/HistoryStore.h"
#include "platform/Ui.h"
#include "report/Printer.h"
#include "runtime/Settings.h"
#include "textlib/TAVRoutines.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tav {

// The lock file that keeps a second instance out of the data folder, and
// what that instance says before it ends.
inline constexpr const char* FolderLockFile = "Tavolin.lock";
inline constexpr const char* AlreadyOpenMessage = "Tavolin is already open in this folder.";

// The ports a program runs on.
struct Platform {
    Ui& ui;
    Printer& printer;
    Files& files;
    Clock& clock;
    Environment& environment;
    // The program's own data folder (libraries, Win.ini), used as the Windows
    // directory when windir is unset or empty. Ends with "/".
    std::string dataDir;
    // The folder the program keeps its files in, when it chose one itself
    // (started from the desktop entry); empty when it is the folder it was
    // started in.
    std::string ownWorkFolder = {};
    // Opens the store that Win.ini's History= names; without one, History=
    // names a folder (empty: the current one).
    HistoryOpener openHistory = {};
};

class Program;

// Makes a form of the program.
using FormFactory = std::function<std::unique_ptr<Form>(Program&)>;

template <class F> FormFactory makes()
{
    return [](Program& program) { return std::make_unique<F>(program); };
}

// The forms the program opens by itself, named by the one who assembles it.
struct ProgramForms {
    // Shown by start(); its activation runs the start-up sequence.
    FormFactory first;
    // Where every form's way back to the menu leads.
    FormFactory mainMenu;
    // The screen report viewer, shown over the active form when a screen
    // report is done.
    FormFactory viewer;
};

// One run of the program: its ports, the program-wide values and the loaded
// forms. A form that leads elsewhere shows the next form, then unloads itself.
class Program {
public:
    Program(Platform platform, ProgramForms forms);
    ~Program();

    // Shows the first form.
    void start();

    Ui& ui() { return m_platform.ui; }
    Printer& printer() { return m_platform.printer; }
    Files& files() { return m_platform.files; }
    Clock& clock() { return m_platform.clock; }
    Environment& environment() { return m_platform.environment; }
    const std::string& dataDir() const { return m_platform.dataDir; }
    const std::string& ownWorkFolder() const { return m_platform.ownWorkFolder; }
    TAVRoutines& tav() { return m_tav; }
    // The settings of Win.ini, read at start-up.
    const Settings& settings() const { return m_settings; }
    void setSettings(Settings settings);
    // Where the histories live, as the settings name it; opened on first use.
    HistoryStore& history();
    // Another store on the same histories, opened as history()'s is: for work
    // on another thread, which must never share history()'s (a database store
    // holds one connection).
    std::unique_ptr<HistoryStore> openHistory();

    template <class F> F& show() { return static_cast<F&>(adopt(std::make_unique<F>(*this), nullptr)); }
    // Shows a form over another one (a notice, the viewer); the owner stays loaded.
    template <class F> F& showOver(Form* owner)
    {
        return static_cast<F&>(adopt(std::make_unique<F>(*this), owner));
    }
    // The navigation every form follows: show the next form, then unload the
    // current one.
    template <class F> F& moveTo(Form& current)
    {
        F& next = show<F>();
        unload(current);
        return next;
    }
    // The same to the main menu.
    Form& moveToMainMenu(Form& current);
    void unload(Form& form);
    // Ends the program: closes all files and unloads all forms. Nothing is deleted.
    void end();
    bool ended() const { return m_ended; }

    // The loaded forms, oldest first; the last one is the active form.
    std::vector<Form*> openForms() const;
    Form* activeForm() const;
    Form* findForm(const std::string& name) const;

    // Runs one user event against the forms: every front end passes each of
    // its events through here. An event that arrives while another is being
    // handled (from a message box's event loop) is dropped: false. Once the
    // outermost event is done, the forms unloaded meanwhile are destroyed.
    // An exception from the event (memory ran out) is shown as a message.
    bool handle(const std::function<void()>& event);
    bool handling() const { return m_depth > 0; }

    // Destroys the forms unloaded since the last call.
    void collectGarbage();

private:
    Form& adopt(std::unique_ptr<Form> form, Form* owner);

    Platform m_platform;
    ProgramForms m_forms;
    TAVRoutines m_tav;
    Settings m_settings;
    std::unique_ptr<HistoryStore> m_history;
    std::vector<std::unique_ptr<Form>> m_open;
    std::vector<std::unique_ptr<Form>> m_unloaded;
    bool m_ended = false;
    int m_depth = 0;
};

} // namespace tav
