// Given a disk that fails the Nth write, fsync, close or rename of a save
// (once, or from then on), the primary form's save should end one of two
// ways only: the record stored and the print form open, or nothing stored
// and a message that says so. History must read back line by line either way.

#include "app/MainMenu.h"
#include "app/TitlePage.h"
#include "primary/EMSResponse.h"
#include "support/Fakes.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <unistd.h>

namespace tav::test {
namespace {

    namespace fs = std::filesystem;

    // Names the one kind of call a FaultyCalls object may fail. Once fails only the Nth call of
    // that kind, while FromThenOn fails the Nth call and every later one.
    enum class Call { Write, Fsync, Close, Rename };
    enum class Mode { Once, FromThenOn };

    // The real calls, but the Nth call of one kind fails (a write puts half
    // its bytes on disk first, as a disk that fills mid-write does).
    class FaultyCalls : public FileCalls {
    public:
        FaultyCalls(Call kind, int failAt, Mode mode)
            : m_kind(kind)
            , m_failAt(failAt)
            , m_mode(mode)
        {
        }

        // When the call fails and size is above 1, the real write first gets size / 2 bytes, so a
        // 10-byte write may leave 5 bytes on disk and still return -1. A write of 0 or 1 byte puts
        // nothing on disk before failing.
        long write(int fd, const void* data, std::size_t size) override
        {
            if (!fails(Call::Write))
                return FileCalls::write(fd, data, size);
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
        // The real close always runs first, so the descriptor is released even when failure is
        // reported. The code under test therefore sees a failed close for a descriptor that is
        // already gone.
        int close(int fd) override
        {
            const int closed = FileCalls::close(fd);
            if (!fails(Call::Close))
                return closed;
            errno = EIO;
            return -1;
        }
        int rename(const char* from, const char* to) override
        {
            if (!fails(Call::Rename))
                return FileCalls::rename(from, to);
            errno = ENOSPC;
            return -1;
        }

        // While armed is false, no call is counted or failed, so the folder setup before the click
        // and the reads after it bypass the fault. injected counts the failures actually reported;
        // zero means the save made fewer than N calls of the kind.
        bool armed = false;
        int injected = 0;

    private:
        // m_seen counts only armed calls of m_kind, starting at 1. With failAt 2, Once fails call
        // 2 only, while FromThenOn fails calls 2, 3, 4 and so on.
        bool fails(Call kind)
        {
            if (!armed || kind != m_kind)
                return false;
            ++m_seen;
            const bool fail = m_mode == Mode::Once ? m_seen == m_failAt : m_seen >= m_failAt;
            injected += fail ? 1 : 0;
            return fail;
        }

        Call m_kind;
        int m_failAt;
        Mode m_mode;
        int m_seen = 0;
    };

    // Earlier is the History line present before the save. Stored is the line a good save appends
    // to History, and Working is the expected History.tmp content afterwards.
    const std::string Earlier
        = "\"111111111\",\"C3L2I3P2\",\"C\",3,\"I\",3,4,2,\"01-15-2002\",\"EARLIER\",\"CLERK\"\r\n";
    const std::string Stored
        = "\"123456789\",\"C3L2I3P2\",\"C\",3,\"I\",3,4,2,\"03-15-2002\",\"JOHN DOE\",\"CLERK\"\r\n";
    const std::string Working = "\"JOHN DOE\",\"123456789\",\"C3L2I3P2\",\"CLERK\",\"C\",\"I\",3,3,4,2\r\n";

    enum class Outcome { Stored, NothingStored, Wrong };

    class SaveUnderFaultsTest : public testing::Test {
    protected:
        // mkdtemp replaces the XXXXXX in pattern itself, so pattern holds the new directory's path
        // once the call succeeds.
        void SetUp() override
        {
            m_home = fs::current_path();
            char pattern[] = "/tmp/tav-faults-XXXXXX";
            ASSERT_NE(mkdtemp(pattern), nullptr);
            m_dir = pattern;
        }
        // The working directory is restored before removal because save() moves it into a
        // subfolder of m_dir.
        void TearDown() override
        {
            fs::current_path(m_home);
            fs::remove_all(m_dir);
        }

        // One save in a fresh folder; how it ended, and a note when wrongly.
        Outcome save(FaultyCalls& calls, std::string& why)
        {
            // Each save gets its own numbered subfolder, so files left by an earlier run can never
            // affect the next one.
            const fs::path folder = m_dir / std::to_string(m_runs++);
            fs::create_directories(folder / "win");
            fs::current_path(folder);
            // files is built over calls while calls is still unarmed, so the three seeding appends
            // below go through the real calls.
            DiskFiles files(calls);
            (void)files.appendDurably("win/Win.ini", "[Tavolin]\r\n");
            (void)files.appendDurably("win/Tavolin1.lib", packed("~099\nBLANK FORM\n"));
            (void)files.appendDurably("History", Earlier);

            FakeUi ui;
            FakePrinter printer;
            FixedClock clock;
            FakeEnvironment environment;
            environment.values["windir"] = (folder / "win").string();
            Program program({ui, printer, files, clock, environment, "data/"});
            program.start();
            program.collectGarbage();
            auto event = [&](const std::function<void()>& f) { program.handle(f); };
            event([&] { dynamic_cast<TitlePage&>(*program.activeForm()).cmdMenu.click(); });
            event([&] { dynamic_cast<MainMenu&>(*program.activeForm()).cmdPrimaryEval.click(); });
            auto& form = dynamic_cast<EMSResponse&>(*program.activeForm());
            auto type = [&](TextBox& box, const std::string& text) {
                event([&] {
                    form.setFocus(box);
                    for (char c : text)
                        form.typeKey(c);
                });
            };
            type(form.txtSSN, "123456789");
            type(form.txtName1, "John Doe");
            type(form.txtJobTitle, "Clerk");
            const std::string answers = "3313252341433224444215115233433122242132";
            for (std::size_t i = 0; i < answers.size(); ++i)
                type(form.answers.box(static_cast<int>(i)), answers.substr(i, 1));

            // Only the print click is armed, so N counts calls made by the save itself.
            calls.armed = true;
            event([&] { form.cmdPrintReports.click(); });
            calls.armed = false;

            const std::string history = files.read("History").value_or("");
            const auto working = files.read("History.tmp");
            std::size_t shown = 0;
            // A nonzero return from forEachHistoryRecord is taken to mean History no longer parses
            // record by record, whatever else happened.
            if (forEachHistoryRecord(history, [&](const HistoryRecord&) { ++shown; }) != 0) {
                why = "History no longer reads line by line: " + history;
                return Outcome::Wrong;
            }
            // The count of entries in the folder shows stray files: win plus History gives 2, and
            // a kept History.tmp gives 3.
            int entries = 0;
            for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
                ++entries;
            const Form* active = program.activeForm();
            // Stored requires every check at once: exactly one appended line, the working file
            // written, no message shown, the print form active and no extra files.
            if (history == Earlier + Stored && working == Working && ui.messages.empty()
                && active->name() == "PrintBasicReports" && entries == 3)
                return Outcome::Stored;
            // NothingStored requires History unchanged, no History.tmp, exactly one message
            // containing "Nothing was stored", the response form still open, NewAnswers at 1 and
            // exactly two entries.
            if (history == Earlier && !working && ui.messages.size() == 1
                && ui.messages.front().find("Nothing was stored") != std::string::npos
                && active->name() == "EMSResponse" && program.tav().NewAnswers == 1 && entries == 2)
                return Outcome::NothingStored;
            // Any other combination is Wrong, and the note records the state so the failing case
            // can be read from the test log.
            why = "history=" + history + " working=" + working.value_or("(none)") + " form=" + active->name()
                + " messages=" + std::to_string(ui.messages.size()) + " entries=" + std::to_string(entries);
            return Outcome::Wrong;
        }

        fs::path m_home;
        fs::path m_dir;
        int m_runs = 0;
    };

    TEST_F(SaveUnderFaultsTest, EveryFailedCallEitherStoresOrSaysNothingWasStored)
    {
        int runs = 0, injected = 0, stored = 0, nothing = 0, wrong = 0;
        for (Call kind : {Call::Write, Call::Fsync, Call::Close, Call::Rename}) {
            for (Mode mode : {Mode::Once, Mode::FromThenOn}) {
                // N runs on until the save makes fewer calls of the kind than N.
                for (int n = 1;; ++n) {
                    FaultyCalls calls(kind, n, mode);
                    std::string why;
                    const Outcome outcome = save(calls, why);
                    ++runs;
                    injected += calls.injected;
                    stored += outcome == Outcome::Stored ? 1 : 0;
                    nothing += outcome == Outcome::NothingStored ? 1 : 0;
                    if (outcome == Outcome::Wrong) {
                        ++wrong;
                        ADD_FAILURE() << "call " << static_cast<int>(kind) << " N=" << n << " mode "
                                      << static_cast<int>(mode) << ": " << why;
                    }
                    // No failure was injected, so the save made fewer than n calls of this kind
                    // and ran clean. It must then store the record, and larger n would change
                    // nothing.
                    if (calls.injected == 0) {
                        EXPECT_EQ(outcome, Outcome::Stored);
                        break;
                    }
                }
            }
        }
        std::cout << "fault injection: " << runs << " saves, " << injected << " injected failures, " << stored
                  << " stored and reported, " << nothing << " nothing stored and said so, " << wrong
                  << " lost or misreported\n";
        // At least one nothing-stored outcome shows the faults actually reached a point where the
        // save gave up.
        EXPECT_GT(nothing, 0);
        EXPECT_EQ(wrong, 0);
    }

} // namespace
} // namespace tav::test
