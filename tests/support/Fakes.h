#pragma once

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/HistoryStore.h"
#include "platform/Ui.h"
#include "report/Printer.h"
#include "runtime/Program.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tav::test {

// Records what the program showed; messages are acknowledged at once.
class FakeUi : public Ui {
public:
    void beep() override { events.push_back("beep"); }
    void message(const std::string& text) override
    {
        messages.push_back(text);
        events.push_back("message " + text);
    }
    void formShown(Form& form) override { events.push_back("form " + form.name()); }
    void formClosed(Form& form) override
    {
        cancelBackground(form);
        events.push_back("close " + form.name());
    }
    void programEnded() override
    {
        ended = true;
        events.push_back("end");
    }
    bool fontAvailable(const std::string&) override { return fontsInstalled; }
    void status(const std::string& text) override { events.push_back("status " + text); }
    void copyText(const std::string& text) override { copied = text; }
    // Answers file dialogs from fileAnswers, first to last; none left: cancelled.
    std::optional<ChosenFile> chooseFile(const FileDialog& dialog) override
    {
        events.push_back(
            "dialog " + dialog.title + (dialog.suggestedName.empty() ? "" : " " + dialog.suggestedName));
        if (fileAnswers.empty())
            return std::nullopt;
        std::optional<ChosenFile> answer = fileAnswers.front();
        fileAnswers.erase(fileAnswers.begin());
        return answer;
    }
    bool progress(const std::string&, const std::string& text, std::size_t done, std::size_t) override
    {
        progressTexts.push_back(text);
        return !(stopAt && done >= *stopAt);
    }
    void progressEnded() override { events.push_back("progress ended"); }
    // Answers questions from choiceAnswers, first to last; none left: cancelled.
    std::optional<std::size_t> chooseOne(const Choice& choice) override
    {
        events.push_back("question " + choice.title);
        if (choiceAnswers.empty())
            return std::nullopt;
        const std::size_t answer = choiceAnswers.front();
        choiceAnswers.erase(choiceAnswers.begin());
        return answer;
    }
    void summary(const TaskSummary& summary) override
    {
        message(summary.text);
        events.push_back("titled " + summary.title);
        if (!summary.path.empty())
            events.push_back("offer " + summary.openCaption + " " + summary.path);
    }

    // Background work runs at once, as the headless driver runs it, unless
    // holdBackground: then each task waits in `held` for the test to run it.
    void inBackground(
        Form& form, std::function<void(const BackgroundTask&)> work, std::function<void()> done) override;
    void cancelBackground(Form& form) override;

    // A task held for the test: runWork() runs its work, whose posts wait;
    // deliverPosted() then hands them to the form and deliverDone() its done,
    // each as an event of the program's, unless the task was cancelled by then.
    struct HeldTask : BackgroundTask {
        Form* form = nullptr;
        std::function<void(const BackgroundTask&)> work;
        std::function<void()> done;
        mutable std::vector<std::function<void()>> posted;
        bool isCancelled = false;

        bool cancelled() const override { return isCancelled; }
        void post(std::function<void()> fn) const override { posted.push_back(std::move(fn)); }
        void runWork() { work(*this); }
        void deliverPosted();
        void deliverDone();
    };

    int beeps() const;

    bool holdBackground = false;
    std::vector<std::unique_ptr<HeldTask>> held;
    std::vector<std::string> events;
    std::vector<std::string> messages;
    std::string copied;
    bool ended = false;
    bool fontsInstalled = true;
    std::vector<std::optional<ChosenFile>> fileAnswers;
    std::vector<std::size_t> choiceAnswers;
    std::vector<std::string> progressTexts;
    // The user stops a task once it has done this many steps.
    std::optional<std::size_t> stopAt;
};

// Keeps every printer call as a transcript line.
class FakePrinter : public Printer {
public:
    void setFont(const std::string& name, int size) override
    {
        lines.push_back("font " + name + " " + std::to_string(size));
    }
    void print(int column, const std::string& text, bool endLine) override
    {
        lines.push_back((endLine ? "line " : "part ") + std::to_string(column) + " " + text);
    }
    void newPage() override { lines.push_back("page"); }
    void nameJob(const std::string& subject, const std::string& report) override
    {
        jobNames.push_back(subject + "|" + report);
    }
    void lastPageFirst() override { ++lastPageFirstJobs; }

    // "chart CODE", or "chart CODE OTHERCODE" for a chart of two.
    void drawChart(const ProfileChart& chart, int column, int height) override;
    bool endDocument() override
    {
        lines.push_back("end");
        return !failsJobs;
    }

    // Only the printed lines ("line"/"part"), without fonts and pages.
    std::vector<std::string> printed() const;

    std::vector<std::string> lines;
    // "SUBJECT|REPORT" for every job named, in order.
    std::vector<std::string> jobNames;
    // How many jobs said they send their last page first.
    int lastPageFirstJobs = 0;
    // Every job fails to reach the printer.
    bool failsJobs = false;
};

// Files in memory. A path in failing refuses every write.
class MemoryFiles : public Files {
public:
    std::optional<std::string> read(const std::string& path) override;
    bool canRead(const std::string& path) override { return files.count(path) > 0; }
    // The size and a hash of the contents: any change of a file changes it.
    std::optional<FileStamp> stamp(const std::string& path) override;
    // "" for a missing file, the error of an unreadable or unreachable one.
    std::optional<std::string> whyNotReadable(const std::string& path) override;
    bool isFolder(const std::string& path) override { return !unreachable.contains(path); }
    // Device 0 unless folderDevice says another drive stands there now.
    std::optional<FileStamp> folderStamp(const std::string& path) override
    {
        if (!isFolder(path))
            return std::nullopt;
        const auto it = folderDevice.find(path);
        return FileStamp {it == folderDevice.end() ? 0 : it->second};
    }
    Result appendDurably(const std::string& path, const std::string& bytes) override;
    Result appendToExisting(const std::string& path, const std::string& bytes) override
    {
        return files.count(path) ? appendDurably(path, bytes) : Result::failure("Cannot open " + path);
    }
    // No rewrite is ever cut short in memory: as appendDurably.
    Result appendAfterJournal(const std::string& path, const std::string& bytes, const std::string&,
        std::vector<std::string>&) override
    {
        return appendDurably(path, bytes);
    }
    // All at once; the log's line too, unless the log is failing (then nothing changes).
    using Files::rewrite;
    Result rewrite(const std::vector<std::string>& paths,
        const std::function<bool(std::size_t file, std::string_view line)>& keep,
        const RewriteJournal& journal, RewriteOutcome& outcome) override;
    Result finishRewrite(const std::string&, std::vector<std::string>&) override { return Result::success(); }
    Result replace(const std::string& path, const std::string& bytes) override;
    bool isSpecial(const std::string& path) override { return devices.count(path) > 0; }
    // Into a device when path is one, else appended to the file.
    Result writeInto(const std::string& path, const std::string& bytes) override;
    // Lines reach `files` at flush(), as on disk, so a missing flush shows.
    std::unique_ptr<LineAppender> openAppender(const std::string& path) override;
    // Reads a copy of the contents, which outlives the name as on disk.
    std::unique_ptr<FileReader> openReader(const std::string& path) override;
    Result createNew(const std::string& path, const std::string& bytes, bool& existed) override
    {
        existed = files.count(path) > 0;
        if (existed || fails(path))
            return Result::failure("Cannot create " + path);
        files[path] = bytes;
        return Result::success();
    }
    Result makeFolder(const std::string& path) override
    {
        return fails(path) ? Result::failure("Cannot create the folder " + path) : Result::success();
    }
    // A failing path cannot be removed either (a folder that is read-only).
    void remove(const std::string& path) override
    {
        if (!fails(path))
            files.erase(path);
    }
    // The files whose path is the folder's and a name (no further "/").
    std::vector<std::string> filesIn(const std::string& folder) override;
    // nullptr while folderHeld (another program has the folder).
    std::unique_ptr<FolderLock> lockFolder(const std::string& path) override
    {
        return folderHeld ? nullptr : Files::lockFolder(path);
    }

    std::map<std::string, std::string> files;
    std::vector<std::string> failing;
    // Paths that open but cannot be read (a folder of that name, a disk error).
    std::vector<std::string> unreadable;
    // Folders that are not there (a network drive not mounted), and paths
    // that cannot be opened at all (the error is said for them).
    std::set<std::string> unreachable;
    // The device of a folder's stamp, by path (0 when not here).
    std::map<std::string, unsigned long long> folderDevice;
    // Devices and pipes by path, each holding what was written into it.
    std::map<std::string, std::string> devices;
    bool folderHeld = false;

private:
    bool fails(const std::string& path) const;
};

// Both histories in memory, a vector of lines (with their CR LF) each. A
// listing hands out a copy taken when it opened, one line a run, so that scans
// meet run boundaries; linesFor gives only the lines whose identifier begins
// with the key, as a database does. While failing, every write fails.
class MemoryHistoryStore : public HistoryStore {
public:
    std::string name(History history) const override
    {
        return std::string("memory ") + historyFileName(history);
    }
    std::unique_ptr<LineBlocks> lines(History history) override;
    std::unique_ptr<LineBlocks> linesFor(History history, std::string_view idKey) override;
    Result append(History history, const std::string& line) override;
    Result appendBatch(History history, const std::vector<std::string>& lines) override;
    // The entry goes to `erasures`.
    Result erase(const Erasure& erasure, ErasedCounts& removed) override;

    std::vector<std::string>& of(History history) { return history == History::Primary ? primary : expanded; }

    std::vector<std::string> primary;
    std::vector<std::string> expanded;
    std::vector<std::string> erasures;
    bool failing = false;
    // While set, every listing fails from the start with this error, as a
    // store that cannot be reached does.
    std::string unreachable;
};

class FixedClock : public Clock {
public:
    std::string today() override { return date; }
    std::string timeOfDay() override { return time; }
    std::string date = "03-15-2002";
    std::string time = "14:05:09";
};

class FakeEnvironment : public Environment {
public:
    std::optional<std::string> get(const std::string& name) override
    {
        auto it = values.find(name);
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    std::map<std::string, std::string> values;
};

// A program on fakes. Its Windows directory is "win/", which holds Win.ini and
// the given primary library (plain text, packed here).
class TestProgram {
public:
    explicit TestProgram(const std::string& primaryPlain = "", const std::string& secondPlain = "",
        const std::string& ownWorkFolder = "");

    // Starts the program; it shows the title page.
    void start();
    // Starts and opens the main menu.
    void toMainMenu();

    template <class F> F& form()
    {
        auto* f = dynamic_cast<F*>(program.activeForm());
        if (!f)
            throw std::runtime_error("the active form is not the one expected");
        return *f;
    }

    // Types text into a text box as a user would, key by key.
    void type(TextBox& box, const std::string& text);
    // The report the screen viewer shows, or "(no viewer)" when the viewer is
    // not the active form.
    std::string viewerText();

    FakeUi ui;
    FakePrinter printer;
    MemoryFiles files;
    FixedClock clock;
    FakeEnvironment environment;
    Program program;
};

// A packed library from plain text.
std::string packed(const std::string& plain);

} // namespace tav::test
