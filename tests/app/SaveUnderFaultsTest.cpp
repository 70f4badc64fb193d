// Given a disk that fails the Nth write, fsync, close or rename of a save
// (once, or from then on), every form that stores should end one of two
// ways only: its files stored and its print form open, or nothing stored
// and a message that says so. The histories must read back line by line
// either way.

#include "app/MainMenu.h"
#include "app/StandardForms.h"
#include "app/TitlePage.h"
#include "expanded/ExpandedEval.h"
#include "jobmatch/JobMatch.h"
#include "operational/OperationalEval.h"
#include "primary/EMSResponse.h"
#include "records/ExpandedRecord.h"
#include "stress/StressReport.h"
#include "support/Fakes.h"
#include "support/Records.h"
#include "support/ScratchFolder.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace tav::test {
namespace {

    // Whether a form that scores still counts its answers as new.
    bool newAnswersKept(const Form& form)
    {
        // Only the two scoring forms carry NewAnswers. Every other form yields false, but this is
        // consulted only for cases marked keepsNewAnswers.
        if (const auto* primary = dynamic_cast<const EMSResponse*>(&form))
            return primary->NewAnswers == 1;
        if (const auto* expanded = dynamic_cast<const ExpandedEval*>(&form))
            return expanded->NewAnswers == 1;
        return false;
    }

    namespace fs = std::filesystem;
    enum class Call { Write, Fsync, Close, Rename };
    enum class Mode { Once, FromThenOn };

    // The real calls, but the Nth call of one kind fails (a write puts half
    // its bytes on disk first, as a disk that fills mid-write does).
    class FaultyCalls : public FileCalls {
    public:
        // failAt counts only calls of kind made while armed. With Once only that call fails; with
        // FromThenOn it and every later one of the kind fail.
        FaultyCalls(Call kind, int failAt, Mode mode)
            : m_kind(kind)
            , m_failAt(failAt)
            , m_mode(mode)
        {
        }

        long write(int fd, const void* data, std::size_t size) override
        {
            if (!fails(Call::Write))
                return FileCalls::write(fd, data, size);
            // The first half of the buffer reaches the file before ENOSPC, leaving a torn tail. A
            // write of one byte or none puts nothing down before failing.
            if (size > 1)
                (void)FileCalls::write(fd, data, size / 2);
            errno = ENOSPC;
            return -1;
        }
        int fsync(int fd) override
        {
            if (!fails(Call::Fsync))
                return FileCalls::fsync(fd);
            errno = EIO;
            return -1;
        }
        int close(int fd) override
        {
            // The descriptor is really closed before failure is reported, so a caller that retries
            // close would act on a descriptor already released.
            const int closed = FileCalls::close(fd);
            if (!fails(Call::Close))
                return closed;
            errno = EIO;
            return -1;
        }
        // A failed rename leaves both paths as they were, with no partial move.
        int rename(const char* from, const char* to) override
        {
            if (!fails(Call::Rename))
                return FileCalls::rename(from, to);
            errno = ENOSPC;
            return -1;
        }

        // Disarmed during folder setup, start-up and keying, so those calls all succeed and only
        // the press of "&Print" meets faults.
        bool armed = false;
        // Counts the failures actually returned. When a run injects none, the caller stops raising
        // N for that kind and mode.
        int injected = 0;

    private:
        bool fails(Call kind)
        {
            if (!armed || kind != m_kind)
                return false;
            ++m_seen;
            // For example, failAt 2 in Once mode lets calls 1 and 3 through and fails call 2. In
            // FromThenOn mode calls 2, 3 and onward fail. failAt 0 never matches, since m_seen is
            // at least 1 by the comparison.
            const bool fail = m_mode == Mode::Once ? m_seen == m_failAt : m_seen >= m_failAt;
            injected += fail ? 1 : 0;
            return fail;
        }

        Call m_kind;
        int m_failAt;
        Mode m_mode;
        int m_seen = 0;
    };

    const std::string Earlier
        = Evaluation {.id = "111111111", .name = "EARLIER", .date = "01-15-2002"}.line();
    const std::string Person = Evaluation {.date = "01-15-2002"}.line();
    const std::string EarlierExpanded
        = ExpandedEvaluation {.date = "01-15-2002", .result = {"A2B3", "A", "B"}}.line();
    // One character per answer box, typed box by box in order.
    const std::string Sheet = "3313252341433224444215115233433122242132";

    using Snapshot = std::map<std::string, std::string>;

    // Every file under folder but the settings, by relative name.
    Snapshot snapshot(const fs::path& folder)
    {
        // Only regular files are kept, so folders such as win itself leave no entry.
        Snapshot files;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const std::string name = fs::relative(entry.path(), folder).string();
            // rfind at position 0 is a prefix test. Files under win/ are left out, so the settings
            // written during setup never count as a change.
            if (!entry.is_regular_file() || name.rfind("win/", 0) == 0)
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream content;
            content << in.rdbuf();
            files[name] = content.str();
        }
        return files;
    }

    // Joins every name and content into one line for the failure note. Contents are shown raw,
    // line ends included.
    std::string describe(const Snapshot& files)
    {
        std::string text;
        for (const auto& [name, content] : files)
            text += name + "=" + content + " ";
        return text;
    }

    // One form's save: the files it starts from, how it is keyed, and where
    // it goes once stored.
    struct SaveCase {
        const char* name;
        Snapshot before;
        // key gets the program and an event runner that wraps each step in program.handle, so
        // every click and keystroke is processed as its own event.
        std::function<void(Program&, const std::function<void(const std::function<void()>&)>&)> key;
        const char* storedForm;
        // The form that scores keeps NewAnswers set until the save succeeds.
        bool keepsNewAnswers;
    };

    // A reference dynamic_cast throws std::bad_cast when the active form is of another type, which
    // fails the test at that step.
    template <class F> F& active(Program& program)
    {
        return dynamic_cast<F&>(*program.activeForm());
    }

    // Types text into a box of the active form, key by key.
    void type(Program& program, const std::function<void(const std::function<void()>&)>& event, TextBox& box,
        const std::string& text)
    {
        // Focus is set and the keys typed inside one event, so the box that receives the keys is
        // the one just focused.
        event([&] {
            program.activeForm()->setFocus(box);
            for (char c : text)
                program.activeForm()->typeKey(c);
        });
    }

    // Each box gets its own event, as if the operator typed the sheet one answer at a time.
    void typeSheet(
        Program& program, const std::function<void(const std::function<void()>&)>& event, AnswerGrid& answers)
    {
        for (std::size_t i = 0; i < Sheet.size(); ++i)
            type(program, event, answers.box(static_cast<int>(i)), Sheet.substr(i, 1));
    }

    // Built once, on first use, when the test suite is instantiated.
    const std::vector<SaveCase>& saveCases()
    {
        using Event = std::function<void(const std::function<void()>&)>;
        static const std::vector<SaveCase> cases {
            {"primary", {{"History", Earlier}},
                [](Program& p, const Event& event) {
                    event([&] { active<MainMenu>(p).cmdPrimaryEval.click(); });
                    auto& form = active<EMSResponse>(p);
                    type(p, event, form.txtSSN, "123456789");
                    type(p, event, form.txtName1, "John Doe");
                    type(p, event, form.txtJobTitle, "Clerk");
                    typeSheet(p, event, form.answers);
                },
                "PrintBasicReports", true},
            {"expanded", {{"History", Earlier + Person}, {"History2", EarlierExpanded}},
                [](Program& p, const Event& event) {
                    event([&] { active<MainMenu>(p).cmdExpandedEval.click(); });
                    auto& form = active<ExpandedEval>(p);
                    type(p, event, form.txtSSN, "123456789");
                    typeSheet(p, event, form.answers);
                },
                "PrintExpanded", true},
            {"job", {{"History", Earlier}, {"JOB.DAT", "\"OLD JOB\"\r\n"}},
                [](Program& p, const Event& event) {
                    event([&] { active<MainMenu>(p).cmdJobEval.click(); });
                    auto& form = active<JobMatch>(p);
                    type(p, event, form.txtJobTitle, "Sales manager");
                    typeSheet(p, event, form.answers);
                },
                "PrintJobReport", false},
            {"stress", {{"History", Earlier + Person}},
                [](Program& p, const Event& event) {
                    event([&] { active<MainMenu>(p).cmdStressEval.click(); });
                    auto& form = active<StressReport>(p);
                    type(p, event, form.txtSSN, "123456789");
                    typeSheet(p, event, form.answers);
                },
                "PrintStress", false},
            {"operational", {{"History", Earlier + Person}},
                [](Program& p, const Event& event) {
                    event([&] { active<MainMenu>(p).cmdOperationalEval.click(); });
                    auto& form = active<OperationalEval>(p);
                    type(p, event, form.txtSSN, "123456789");
                    type(p, event, form.E1, "1113511511");
                },
                "PrintOperational", false},
        };
        return cases;
    }

    enum class Outcome { Stored, NothingStored, Wrong };

    class SaveUnderFaultsTest : public testing::TestWithParam<SaveCase> {
    protected:
        // One save in a fresh folder: the files before the press and after it,
        // and how it ended (a note when wrongly).
        Outcome save(FaultyCalls& calls, Snapshot& stored, std::string& why)
        {
            // m_runs gives each save its own numbered subfolder (0, 1, 2 and so on), so one run's
            // files never reach the next.
            const SaveCase& c = GetParam();
            const fs::path folder = m_dir / std::to_string(m_runs++);
            fs::create_directories(folder / "win");
            // DiskFiles is given relative names such as "History", so moving the working folder
            // makes them resolve inside this run's folder.
            fs::current_path(folder);
            DiskFiles files(calls);
            (void)files.appendDurably("win/Win.ini", "[Tavolin]\r\n");
            (void)files.appendDurably("win/Tavolin1.lib", packed("~099\nBLANK FORM\n"));
            (void)files.appendDurably("win/Tavolin2.lib", packed("~099\nBLANK FORM\n"));
            for (const auto& [name, content] : c.before)
                (void)files.appendDurably(name, content);

            FakeUi ui;
            FakePrinter printer;
            FixedClock clock;
            FakeEnvironment environment;
            environment.values["windir"] = (folder / "win").string();
            // Everything but the disk is faked. The disk goes through calls, so injected failures
            // reach the program's real file code.
            Program program({ui, printer, files, clock, environment, "data/"}, standardForms());
            program.start();
            program.collectGarbage();
            auto event = [&](const std::function<void()>& f) { program.handle(f); };
            event([&] { active<TitlePage>(program).cmdMenu.click(); });
            c.key(program, event);
            Form& form = *program.activeForm();
            const std::string formName = form.name();
            // Taken after keying, so any file the form writes while answers are typed counts as
            // the starting state and not as the save.
            const Snapshot before = snapshot(folder);
            // A message at this point means the keying itself went wrong, before any fault was
            // armed.
            if (!ui.messages.empty()) {
                why = "keying showed: " + ui.messages.front();
                return Outcome::Wrong;
            }

            calls.armed = true;
            event([&] { dynamic_cast<CommandButton&>(*form.find("cmdPrintReports")).click(); });
            calls.armed = false;

            const Snapshot after = snapshot(folder);
            // A history that is missing is read as empty. Either history must parse with no
            // skipped line, whichever way the save ended.
            for (const char* history : {"History", "History2"}) {
                const std::string content = after.count(history) ? after.at(history) : "";
                const std::size_t skipped = std::string(history) == "History"
                    ? forEachHistoryRecord(content, [](const HistoryRecord&) {})
                    : forEachExpandedRecord(content, [](const ExpandedRecord&) {});
                if (skipped != 0) {
                    why = std::string(history) + " no longer reads line by line: " + content;
                    return Outcome::Wrong;
                }
            }
            const std::string activeName = program.activeForm()->name();
            // The first call, the fault-free run, records what a good save leaves, and every later
            // run is compared byte for byte against it.
            if (stored.empty())
                stored = after;
            // Stored requires all of these: exactly the clean run's files, a change from before,
            // no message, and the case's print form now active.
            if (after == stored && after != before && ui.messages.empty() && activeName == c.storedForm)
                return Outcome::Stored;
            // Nothing stored requires all of these: files identical to before, one message
            // containing "Nothing was stored", the same form still active, and for the scoring
            // forms NewAnswers still 1.
            if (after == before && ui.messages.size() == 1
                && ui.messages.front().find("Nothing was stored") != std::string::npos
                && activeName == formName && (!c.keepsNewAnswers || newAnswersKept(*program.activeForm())))
                return Outcome::NothingStored;
            // Any other ending, such as a partial change or a missing or extra message, is
            // reported with both snapshots.
            why = "before: " + describe(before) + "\nafter: " + describe(after) + "\nform=" + activeName
                + " messages=" + std::to_string(ui.messages.size());
            return Outcome::Wrong;
        }

        ScratchFolder m_scratch {"tav-faults"};
        // A reference into m_scratch, valid because m_scratch is declared, and so built, before
        // it.
        const fs::path& m_dir = m_scratch.path();
        int m_runs = 0;
    };

    TEST_P(SaveUnderFaultsTest, EveryFailedCallEitherStoresOrSaysNothingWasStored)
    {
        // A save without faults first: what a stored save leaves on disk.
        Snapshot stored;
        {
            // failAt 0 never fires, so this run sets the stored baseline; a baseline that is not
            // Stored stops the test at once.
            FaultyCalls clean(Call::Write, 0, Mode::Once);
            std::string why;
            ASSERT_EQ(save(clean, stored, why), Outcome::Stored) << why;
        }
        // These tally across all four kinds and both modes, for the summary line and the final
        // checks.
        int runs = 0, injected = 0, nothing = 0, wrong = 0;
        for (Call kind : {Call::Write, Call::Fsync, Call::Close, Call::Rename}) {
            for (Mode mode : {Mode::Once, Mode::FromThenOn}) {
                // N runs on until the save makes fewer calls of the kind than N.
                for (int n = 1;; ++n) {
                    // For example, if a save makes three fsyncs, N=4 in Once mode injects nothing
                    // and ends that loop. FromThenOn ends at the same N.
                    FaultyCalls calls(kind, n, mode);
                    std::string why;
                    const Outcome outcome = save(calls, stored, why);
                    ++runs;
                    injected += calls.injected;
                    nothing += outcome == Outcome::NothingStored ? 1 : 0;
                    if (outcome == Outcome::Wrong) {
                        ++wrong;
                        ADD_FAILURE() << "call " << static_cast<int>(kind) << " N=" << n << " mode "
                                      << static_cast<int>(mode) << ": " << why;
                    }
                    // The run at this N is still judged above before the loop ends.
                    if (calls.injected == 0)
                        break;
                }
            }
        }
        std::cout << "fault injection, " << GetParam().name << " form: " << runs << " saves, " << injected
                  << " injected failures, " << nothing << " nothing stored and said so, " << wrong
                  << " lost or misreported\n";
        // At least one fault must end as NothingStored, showing that the faults reached the save
        // at all.
        EXPECT_GT(nothing, 0);
        EXPECT_EQ(wrong, 0);
    }

    INSTANTIATE_TEST_SUITE_P(Forms, SaveUnderFaultsTest, testing::ValuesIn(saveCases()),
        [](const testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tav::test
