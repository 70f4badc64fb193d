/*
 * Gives the program's user interface, printer, files and history store in-memory versions that
 * record what the program does, and builds a TestProgram wired to them. FakeUi either runs
 * background work through the base Ui or, with holdBackground set, keeps each task in held so a
 * test runs its work and delivers its posts and done step by step; closing a form cancels its held
 * tasks. MemoryFiles keeps every file in a map keyed by path, and a path listed in failing makes
 * writes to it fail. TestProgram puts Win.ini and two packed libraries under win/ before the test
 * starts the program.
 */
#include "support/Fakes.h"

#include "app/ScreenPrintBasic.h"
#include "app/StandardForms.h"
#include "app/TitlePage.h"
#include "codec/RecordCodec.h"
#include "report/ProfileChart.h"
#include "textlib/LibrarySource.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace tav::test {

// Without holdBackground the base Ui runs the task. Otherwise every held task of the same form is
// cancelled first, so only the newest task of a form can still deliver, and the new task is queued
// without running.
void FakeUi::inBackground(
    Form& form, std::function<void(const BackgroundTask&)> work, std::function<void()> done)
{
    if (!holdBackground) {
        Ui::inBackground(form, std::move(work), std::move(done));
        return;
    }
    cancelBackground(form);
    auto task = std::make_unique<HeldTask>();
    task->form = &form;
    task->work = std::move(work);
    task->done = std::move(done);
    held.push_back(std::move(task));
}

// Tasks are marked, not removed, so held keeps every task and a test can still run a cancelled
// task's work; only its deliveries are dropped.
void FakeUi::cancelBackground(Form& form)
{
    for (auto& task : held)
        if (task->form == &form)
            task->isCancelled = true;
}

void FakeUi::HeldTask::deliverPosted()
{
    // std::exchange empties posted before delivering, so a post made during delivery waits for the
    // next call, and a cancelled task's posts are discarded rather than kept.
    for (auto& fn : std::exchange(posted, {}))
        if (!isCancelled)
            form->program().handle(fn);
}

void FakeUi::HeldTask::deliverDone()
{
    if (!isCancelled)
        form->program().handle(done);
}

int FakeUi::beeps() const
{
    // Counts only events that are exactly "beep"; every other event carries a longer text and
    // never matches.
    return static_cast<int>(std::count(events.begin(), events.end(), "beep"));
}

void FakePrinter::drawChart(const ProfileChart& chart, int, int)
{
    // One transcript line per chart, e.g. profiles with codes A and B give "chart A B"; the column
    // and height are not kept.
    std::string line = "chart";
    for (const ChartProfile& profile : chart.profiles)
        line += " " + profile.code;
    lines.push_back(line);
}

std::vector<std::string> FakePrinter::printed() const
{
    std::vector<std::string> out;
    // rfind(prefix, 0) == 0 tests that a line starts with the prefix, so only print() lines pass;
    // fonts, pages, charts and "end" are dropped.
    for (const auto& line : lines)
        if (line.rfind("line ", 0) == 0 || line.rfind("part ", 0) == 0)
            out.push_back(line);
    return out;
}

bool MemoryFiles::fails(const std::string& path) const
{
    return std::find(failing.begin(), failing.end(), path) != failing.end();
}

std::optional<std::string> MemoryFiles::read(const std::string& path)
{
    auto it = files.find(path);
    if (it == files.end())
        return std::nullopt;
    return it->second;
}

std::optional<FileStamp> MemoryFiles::stamp(const std::string& path)
{
    auto it = files.find(path);
    if (it == files.end())
        return std::nullopt;
    // Built from a hash of the contents and their size, with the other two fields zero, so a
    // change that alters either gives a different stamp.
    return FileStamp {0, std::hash<std::string> {}(it->second), static_cast<long long>(it->second.size()), 0};
}

Result MemoryFiles::appendDurably(const std::string& path, const std::string& bytes)
{
    // The check comes before files[path] would create the entry, so a refused append leaves no new
    // empty file.
    if (fails(path))
        return Result::failure("No space left on device");
    std::string& file = files[path];
    // An unterminated last line is completed first: after a lone '\r' only '\n' is added,
    // otherwise "\r\n"; e.g. "a" plus "b\r\n" gives "a\r\nb\r\n". An empty or new file gets
    // nothing added.
    if (!file.empty() && file.back() != '\n')
        file += file.back() == '\r' ? "\n" : "\r\n";
    file += bytes;
    return Result::success();
}

Result MemoryFiles::rewrite(const std::vector<std::string>& paths,
    const std::function<bool(std::size_t file, std::string_view line)>& keep, const RewriteJournal& journal,
    RewriteOutcome& outcome)
{
    // Reset first, so on any failure removed holds one zero per path.
    outcome = {};
    outcome.removed.assign(paths.size(), 0);
    // With a journal, a failing log refuses the rewrite before any file is read, so nothing
    // changes.
    if (!journal.path.empty() && fails(journal.log))
        return Result::failure("No space left on device");
    // Filtering goes into separate buffers and files change only after every path is filtered, so
    // a failing path met midway returns with no file changed.
    std::vector<std::string> rewritten(paths.size());
    std::vector<std::size_t> removed(paths.size(), 0);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        auto it = files.find(paths[i]);
        // A path with no file is skipped and counts zero removed lines.
        if (it == files.end())
            continue;
        if (fails(paths[i]))
            return Result::failure("No space left on device");
        LineFilter filter([&](std::string_view line) { return keep(i, line); }, rewritten[i]);
        filter.feed(it->second);
        filter.finish();
        removed[i] = filter.dropped();
    }
    // Only files that lost a line are replaced, so a rewrite that drops nothing leaves the stored
    // bytes untouched.
    for (std::size_t i = 0; i < paths.size(); ++i)
        if (removed[i] > 0)
            files[paths[i]] = std::move(rewritten[i]);
    outcome.removed = removed;
    // Without a journal the rewrite ends here; with one, the journal's line for the removed counts
    // is appended to its log.
    return journal.path.empty() ? Result::success() : appendDurably(journal.log, journal.logLine(removed));
}

Result MemoryFiles::replace(const std::string& path, const std::string& bytes)
{
    if (fails(path))
        return Result::failure("No space left on device");
    files[path] = bytes;
    return Result::success();
}

Result MemoryFiles::writeInto(const std::string& path, const std::string& bytes)
{
    if (fails(path))
        return Result::failure("No space left on device");
    // A path registered in devices receives the bytes there; any other path is appended to its
    // file, which operator[] creates when absent.
    auto device = devices.find(path);
    (device != devices.end() ? device->second : files[path]) += bytes;
    return Result::success();
}

namespace {
    // Buffers each line with CR LF and writes the buffer through appendDurably on flush() and
    // again in the destructor, which ignores the result; until then files does not show the lines.
    class MemoryAppender : public LineAppender {
    public:
        MemoryAppender(MemoryFiles& files, std::string path)
            : m_files(files)
            , m_path(std::move(path))
        {
        }
        ~MemoryAppender() override { (void)flush(); }
        Result appendLine(const std::string& line) override
        {
            m_pending += line + "\r\n";
            return Result::success();
        }
        // exchange empties the buffer even when the append fails, so failed lines are not written
        // again by a later flush.
        Result flush() override { return m_files.appendDurably(m_path, std::exchange(m_pending, {})); }

    private:
        MemoryFiles& m_files;
        std::string m_path;
        std::string m_pending;
    };

    class MemoryReader : public FileReader {
    public:
        explicit MemoryReader(std::string contents)
            : m_contents(std::move(contents))
        {
        }
        // Copies at most size bytes from offset and returns how many; an offset at or past the end
        // reads 0.
        long long readAt(unsigned long long offset, char* buffer, std::size_t size) override
        {
            if (offset >= m_contents.size())
                return 0;
            return static_cast<long long>(m_contents.copy(buffer, size, static_cast<std::size_t>(offset)));
        }

    private:
        std::string m_contents;
    };

    class FailingReader : public FileReader {
    public:
        // Every read reports -1, the error result.
        long long readAt(unsigned long long, char*, std::size_t) override { return -1; }
    };
} // namespace

std::unique_ptr<LineAppender> MemoryFiles::openAppender(const std::string& path)
{
    // A failing path gets no appender, so the failure shows when opening, not on a later flush.
    if (fails(path))
        return nullptr;
    return std::make_unique<MemoryAppender>(*this, path);
}

std::vector<std::string> MemoryFiles::filesIn(const std::string& folder)
{
    // The prefix is empty for "" or ".", else the folder with one trailing '/'; e.g. "data" and
    // "data/" both give "data/", which lists "data/a.txt" as "a.txt" but not "data/sub/b.txt".
    const std::string prefix
        = folder.empty() || folder == "." ? "" : folder + (folder.ends_with('/') ? "" : "/");
    std::vector<std::string> names;
    for (const auto& [path, content] : files)
        if (path.starts_with(prefix) && path.find('/', prefix.size()) == std::string::npos)
            names.push_back(path.substr(prefix.size()));
    return names;
}

std::optional<std::string> MemoryFiles::whyNotReadable(const std::string& path)
{
    if (unreachable.contains(path))
        return "Input/output error";
    if (std::find(unreadable.begin(), unreadable.end(), path) != unreadable.end() || files.count(path))
        return std::nullopt;
    return "";
}

std::unique_ptr<FileReader> MemoryFiles::openReader(const std::string& path)
{
    // An unreachable path cannot be opened, an unreadable one opens but fails every read, and any
    // other existing file is read from a copy, so later changes to files do not reach an open
    // reader.
    if (unreachable.contains(path))
        return nullptr;
    if (std::find(unreadable.begin(), unreadable.end(), path) != unreadable.end())
        return std::make_unique<FailingReader>();
    auto it = files.find(path);
    if (it == files.end())
        return nullptr;
    return std::make_unique<MemoryReader>(it->second);
}

namespace {
    // Hands out one owned line per call and then an empty view on every further call; since the
    // listing holds its own copy, lines appended during a scan are not seen.
    class LinesInMemory : public LineBlocks {
    public:
        explicit LinesInMemory(std::vector<std::string> lines)
            : m_lines(std::move(lines))
        {
        }
        std::string_view next() override
        {
            return m_next < m_lines.size() ? std::string_view(m_lines[m_next++]) : std::string_view {};
        }

    private:
        std::vector<std::string> m_lines;
        std::size_t m_next = 0;
    };
} // namespace

std::unique_ptr<LineBlocks> MemoryHistoryStore::lines(History history)
{
    // A set unreachable error wins over any content; an empty history gives nullptr rather than an
    // empty listing.
    if (!unreachable.empty())
        return std::make_unique<FailedBlocks>(unreachable);
    if (of(history).empty())
        return nullptr;
    return std::make_unique<LinesInMemory>(of(history));
}

std::unique_ptr<LineBlocks> MemoryHistoryStore::linesFor(History history, std::string_view idKey)
{
    if (!unreachable.empty())
        return std::make_unique<FailedBlocks>(unreachable);
    if (of(history).empty())
        return nullptr;
    std::vector<std::string> found;
    for (const std::string& line : of(history)) {
        // Only the first field is read, and a line is kept when it starts with idKey; a line
        // without a first field is left out.
        RecordReader reader(line);
        if (auto id = reader.field(); id && id->starts_with(idKey))
            found.push_back(line);
    }
    return std::make_unique<LinesInMemory>(std::move(found));
}

Result MemoryHistoryStore::append(History history, const std::string& line)
{
    // A single line goes through appendBatch, so failing applies alike.
    return appendBatch(history, {line});
}

Result MemoryHistoryStore::appendBatch(History history, const std::vector<std::string>& lines)
{
    if (failing)
        return Result::failure("the fake store fails");
    // All lines are added, or none while failing.
    of(history).insert(of(history).end(), lines.begin(), lines.end());
    return Result::success();
}

Result MemoryHistoryStore::erase(const Erasure& erasure, ErasedCounts& removed)
{
    if (failing)
        return Result::failure("the fake store fails");
    std::size_t counts[2] = {};
    for (History history : BothHistories) {
        std::erase_if(of(history), [&](const std::string& line) {
            // The last two characters, the CR LF each stored line carries, are cut before the
            // erasure judges the line; each picked line adds one to its history's count, index 0
            // for Primary and 1 for the other.
            const bool picked = erasure.picks(history, std::string_view(line).substr(0, line.size() - 2));
            counts[history == History::Primary ? 0 : 1] += picked;
            return picked;
        });
    }
    removed = {counts[0], counts[1]};
    // The log line is recorded even when nothing was removed.
    erasures.push_back(erasureLogLine(erasure, removed));
    return Result::success();
}

std::string TestProgram::viewerText()
{
    // Only a ScreenPrintBasic as the active form counts as the viewer.
    auto* viewer = dynamic_cast<ScreenPrintBasic*>(program.activeForm());
    return viewer ? viewer->txtPrScr.lines().text() : "(no viewer)";
}

std::string packed(const std::string& plain)
{
    auto result = packLibrary(plain);
    // A library that fails to pack throws its first error, so a TestProgram with a broken library
    // fails at construction.
    if (!result.ok())
        throw std::runtime_error(result.errors.front());
    return result.stored;
}

TestProgram::TestProgram(
    const std::string& primaryPlain, const std::string& secondPlain, const std::string& ownWorkFolder)
    : program({ui, printer, files, clock, environment, "data/", ownWorkFolder}, standardForms())
{
    // windir sends the program to "win", where Win.ini and both packed libraries are placed; its
    // data folder is "data/".
    environment.values["windir"] = "win";
    files.files["win/Win.ini"] = "[Tavolin]\r\nOrganisation=Acme Testing\r\nFinePrint=Fine print.\r\n";
    files.files["win/Tavolin1.lib"] = packed(primaryPlain);
    files.files["win/Tavolin2.lib"] = packed(secondPlain);
}

void TestProgram::start()
{
    program.start();
    program.collectGarbage();
}

void TestProgram::toMainMenu()
{
    start();
    auto& title = form<TitlePage>();
    // Focus moves to the menu button before the click, as a user's click would move it.
    title.setFocus(title.cmdMenu);
    title.cmdMenu.click();
    program.collectGarbage();
}

void TestProgram::type(TextBox& box, const std::string& text)
{
    Form& owner = box.form();
    // All keys are typed within one program event, and typing stops once the form is no longer
    // loaded, so keys after one that unloads it are not typed.
    program.handle([&] {
        owner.setFocus(box);
        for (std::size_t i = 0; i < text.size() && owner.loaded(); ++i)
            owner.typeKey(text[i]);
    });
}

} // namespace tav::test
