#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tav {

class Form;

// A file dialog to open a file or to choose where to save one.
struct FileDialog {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    std::string title;
    std::string suggestedName; // Save: the name offered at first
    // The kinds of file offered, as "CSV files (*.csv)"; the first is chosen at first.
    std::vector<std::string> filters;
};

// A question answered by picking one of a few choices (button captions,
// with access keys), or by cancelling.
struct Choice {
    std::string title;
    std::string question;
    std::vector<std::string> choices;
    // What cannot be undone: Enter cancels rather than picks the first choice.
    bool destructive = false;
    // The caption of the button that picks nothing; empty for "Cancel".
    std::string cancel = {};
};

// What a task beyond the forms did, in a notice titled after the task; with
// a path, the notice also offers to open that file (in the desktop's program
// for it) with a button of the caption given.
struct TaskSummary {
    std::string title;
    std::string text;
    std::string path;
    std::string openCaption;
};

// What a form's background work sees of its task (see Ui::inBackground).
class BackgroundTask {
public:
    virtual ~BackgroundTask() = default;
    // Whether the task was cancelled: the work should return soon, and
    // nothing it posts, nor its done, reaches the form any more.
    virtual bool cancelled() const = 0;
    // Hands fn to the form's thread, where it runs as an event of its own,
    // in the order posted, unless the task is cancelled by then. Safe to call
    // from the work's thread.
    virtual void post(std::function<void()> fn) const = 0;
};

struct ChosenFile {
    std::string path; // as the file system names it
    std::size_t filter = 0; // which of the dialog's filters was chosen
};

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
    // A form shown over this one was unloaded and this form's activation
    // handler has run again: it is the active form once more.
    virtual void formReturnedTo(Form& form) { (void)form; }
    // A form is being unloaded; it is destroyed once the current event is done.
    virtual void formClosed(Form& form) = 0;
    virtual void programEnded() = 0;
    // Whether a font family, or a stand-in for it, can be used for the reports.
    virtual bool fontAvailable(const std::string& family) = 0;
    // A one-line note for the status line (where a print job went).
    virtual void status(const std::string& text) = 0;
    // Puts text on the clipboard, for the user to paste elsewhere.
    virtual void copyText(const std::string& text) { (void)text; }
    // Runs `fire` once the user paused for about `milliseconds` (a search
    // that follows typing): asked again before, the pause starts over; the
    // form unloaded first, it never runs. A front end without a clock of its
    // own runs it at once.
    virtual void afterPause(Form& form, int milliseconds, std::function<void()> fire)
    {
        (void)form;
        (void)milliseconds;
        fire();
    }

    // Runs work away from the form's thread, so that a long read never
    // stalls the window, then done on the form's thread as an event of its
    // own. A form has one task at a time: a new one cancels the one under way
    // and its work starts only once that one's work has returned, so a form's
    // works never run at once and may share what they use. The form unloaded
    // cancels its task. Work must not touch the form, nor anything the form's
    // thread uses (the program's history store); an exception from it is
    // thrown on the form's thread in place of done. A front end without
    // threads of its own runs work, what it posts and done at once, in order.
    virtual void inBackground(
        Form& form, std::function<void(const BackgroundTask&)> work, std::function<void()> done)
    {
        (void)form;
        struct AtOnce : BackgroundTask {
            bool cancelled() const override { return false; }
            void post(std::function<void()> fn) const override { fn(); }
        };
        work(AtOnce {});
        done();
    }
    // Cancels the form's task under way, if any.
    virtual void cancelBackground(Form& form) { (void)form; }

    // Desktop services for the actions beyond the forms (importing and
    // exporting); a front end without them keeps these defaults.

    // Asks for a file; nullopt when the user cancelled, or where no file
    // dialog can be shown.
    virtual std::optional<ChosenFile> chooseFile(const FileDialog& dialog)
    {
        (void)dialog;
        return std::nullopt;
    }
    // Asks the question; the index of the choice picked, nullopt when the
    // user cancelled or where no question can be asked.
    virtual std::optional<std::size_t> chooseOne(const Choice& choice)
    {
        (void)choice;
        return std::nullopt;
    }
    // Shows how far a long task has come (text says it in words); false once
    // the user asked to stop it. The display goes with progressEnded().
    virtual bool progress(
        const std::string& title, const std::string& text, std::size_t done, std::size_t total)
    {
        (void)title;
        (void)text;
        (void)done;
        (void)total;
        return true;
    }
    virtual void progressEnded() { }
    virtual void summary(const TaskSummary& summary) { notice(summary.text); }
};

} // namespace tav
