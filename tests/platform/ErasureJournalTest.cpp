// Given erasures in a history folder that fail or end part way, the two
// histories and the erasure log should always end whole: either the erasure
// did not happen, or the next store that opens the folder finishes it, says
// so, and leaves no copy of the records behind.

#include "platform/Files.h"
#include "platform/HistoryFolder.h"
#include "platform/HistoryStore.h"
#include "support/ScratchFolder.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace tav {
namespace {

    namespace fs = std::filesystem;

    const std::string Kept = "\"987654321\",\"KEPT\"\r\n";
    const std::string Gone = "\"123456789\",\"GONE\"\r\n";
    const std::string KeptToo = "\"555555555\",\"KEPT TOO\"\r\n";
    const std::string Later = "\"444444444\",\"LATER\"\r\n";
    const std::string LogLine = "\"2002-03-15 14:05:09\",\"identifier\",1,1\r\n";
    const std::string Finished = "An erasure that was cut short on 2002-03-15 14:05:09 was finished.";

    const Erasure ErasureOfGone {
        [](History, std::string_view line) { return line.find("GONE") != line.npos; }, "123456789",
        "identifier", "2002-03-15 14:05:09", ""};
    const Erasure ErasureOfNobody {[](History, std::string_view) { return false; }, "000000000", "identifier",
        "2002-03-16 09:00:00", ""};

    // The real calls, but the rename onto a file of one name fails, or ends
    // the program there as a crash or a power cut would.
    class RenameFault : public FileCalls {
    public:
        RenameFault(std::string onto, bool crash)
            : m_onto(std::move(onto))
            , m_crash(crash)
        {
        }
        int rename(const char* from, const char* to) override
        {
            if (fs::path(to).filename() != m_onto)
                return FileCalls::rename(from, to);
            if (m_crash)
                _exit(9);
            errno = ENOSPC;
            return -1;
        }

    private:
        std::string m_onto;
        bool m_crash;
    };

    class ErasureJournalTest : public testing::Test {
    protected:
        void SetUp() override { startAfresh(); }

        // The folder holds both histories and its mark, and nothing else.
        void startAfresh()
        {
            for (const auto& entry : fs::directory_iterator(m_folder.path()))
                fs::remove_all(entry.path());
            bool marked = false;
            ASSERT_TRUE(markHistoryFolder(m_files, m_folder.path().string(), marked));
            ASSERT_TRUE(m_files.appendDurably(path("History"), Kept + Gone + KeptToo));
            ASSERT_TRUE(m_files.appendDurably(path("History2"), Gone + Kept));
        }

        std::string path(const char* name) const { return m_folder.path(name); }
        std::string read(const char* name) { return m_files.read(path(name)).value_or("(none)"); }
        std::set<std::string> names() const
        {
            std::set<std::string> found;
            for (const auto& entry : fs::directory_iterator(m_folder.path()))
                found.insert(entry.path().filename().string());
            return found;
        }
        std::size_t logged(const std::string& line)
        {
            const std::string log = read("Erasures.log");
            std::size_t count = 0;
            for (std::size_t at = 0; (at = log.find(line, at)) != std::string::npos; at += line.size())
                ++count;
            return count;
        }

        // An erasure of GONE in a program of its own, which ends at the
        // rename onto `onto` as if the power went; the program's exit status.
        int eraseCutShortAt(const std::string& onto)
        {
            const pid_t child = fork();
            if (child == 0) {
                RenameFault crash(onto, true);
                DiskFiles files(crash);
                FolderHistoryStore store(files, m_folder.path().string());
                ErasedCounts removed;
                _exit(store.erase(ErasureOfGone, removed).ok() ? 0 : 1);
            }
            int status = 0;
            waitpid(child, &status, 0);
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }

        void expectErasedAndTidy()
        {
            EXPECT_EQ(read("History").find("GONE"), std::string::npos);
            EXPECT_NE(read("History").find(Kept + KeptToo), std::string::npos);
            EXPECT_EQ(read("History2").find("GONE"), std::string::npos);
            EXPECT_NE(read("History2").find(Kept), std::string::npos);
            EXPECT_EQ(logged(LogLine), 1u);
            EXPECT_EQ(
                names(), (std::set<std::string> {"History", "History2", "Erasures.log", HistoryMarkFile}));
        }

        test::ScratchFolder m_folder {"tav-journal"};
        DiskFiles m_files;
    };

    // Given a second rename that fails, the erasure should fail saying it
    // will be finished, with History replaced, History2 not yet, and the log
    // and journal written; whatever call a fresh store makes first should
    // then finish it, once.
    TEST_F(ErasureJournalTest, AnErasureWhoseSecondRenameFailsIsFinishedByTheNextStore)
    {
        const std::pair<const char*, std::function<Result(FolderHistoryStore&)>> firstCalls[] = {
            {"lines",
                [](FolderHistoryStore& store) {
                    auto lines = store.lines(History::Expanded);
                    return lines && !lines->failed() ? Result::success() : Result::failure("not listed");
                }},
            {"linesFor",
                [](FolderHistoryStore& store) {
                    auto lines = store.linesFor(History::Primary, "987654321");
                    return lines && !lines->failed() ? Result::success() : Result::failure("not listed");
                }},
            {"append", [](FolderHistoryStore& store) { return store.append(History::Expanded, Later); }},
            {"appendBatch",
                [](FolderHistoryStore& store) { return store.appendBatch(History::Primary, {Later}); }},
            {"erase",
                [](FolderHistoryStore& store) {
                    ErasedCounts removed;
                    return store.erase(ErasureOfNobody, removed);
                }},
        };
        for (const auto& [name, firstCall] : firstCalls) {
            SCOPED_TRACE(name);
            startAfresh();
            RenameFault fault("History2", false);
            DiskFiles failing(fault);
            FolderHistoryStore store(failing, m_folder.path().string());
            ErasedCounts removed;
            const Result erased = store.erase(ErasureOfGone, removed);
            EXPECT_EQ(erased.error(),
                "The erasure was cut short (Cannot replace " + path("History2")
                    + ": No space left on device); it is recorded, and will be finished the next time the "
                      "history is opened.");
            EXPECT_EQ(read("History"), Kept + KeptToo);
            EXPECT_EQ(read("History2"), Gone + Kept);
            EXPECT_EQ(read("Erasures.log"), LogLine);
            EXPECT_TRUE(fs::exists(path("Erasure.journal")));

            FolderHistoryStore next(m_files, m_folder.path().string());
            EXPECT_TRUE(firstCall(next));
            expectErasedAndTidy();
            EXPECT_EQ(next.takeNotice(), Finished);
            EXPECT_EQ(next.takeNotice(), "");
        }
    }

    // Given an erasure that ends as the power goes at each of its renames,
    // before the journal is in place nothing should be erased and the copies
    // it made should go with the next erasure; after, the next store should
    // finish it.
    TEST_F(ErasureJournalTest, AnErasureCutShortIsWholeOrNotAtAll)
    {
        struct Case {
            const char* cutAt;
            bool erased;
        };
        for (const Case c :
            {Case {"Erasure.journal", false}, Case {"History", true}, Case {"History2", true}}) {
            SCOPED_TRACE(c.cutAt);
            startAfresh();
            ASSERT_EQ(eraseCutShortAt(c.cutAt), 9);
            FolderHistoryStore next(m_files, m_folder.path().string());
            ASSERT_NE(next.lines(History::Primary), nullptr);
            if (c.erased) {
                expectErasedAndTidy();
                EXPECT_EQ(next.takeNotice(), Finished);
                continue;
            }
            EXPECT_EQ(read("History"), Kept + Gone + KeptToo);
            EXPECT_EQ(read("History2"), Gone + Kept);
            EXPECT_EQ(read("Erasures.log"), "");
            EXPECT_EQ(next.takeNotice(), "");
            EXPECT_EQ(names().size(), 7u) << "two copies and the journal's temporary beside the files";
            ErasedCounts removed;
            ASSERT_TRUE(next.erase(ErasureOfGone, removed));
            EXPECT_EQ(removed, (ErasedCounts {1, 1}));
            expectErasedAndTidy();
            EXPECT_EQ(next.takeNotice(),
                "Removed 2 leftover copies of the history from erasures that were cut short.");
        }
    }

    // Given a seat whose store is open when another seat's erasure is cut
    // short between its renames, the seat's next append should finish the
    // erasure first and land in the file it leaves, not in the one it replaces.
    TEST_F(ErasureJournalTest, AnAppendFinishesAnErasureCutShortBeforeItStores)
    {
        FolderHistoryStore seat(m_files, m_folder.path().string());
        ASSERT_NE(seat.lines(History::Expanded), nullptr);
        ASSERT_EQ(eraseCutShortAt("History2"), 9);
        ASSERT_TRUE(seat.append(History::Expanded, Later));
        EXPECT_EQ(read("History2"), Kept + Later);
        EXPECT_EQ(read("History"), Kept + KeptToo);
        EXPECT_EQ(logged(LogLine), 1u);
        EXPECT_EQ(seat.takeNotice(), Finished);
        EXPECT_FALSE(fs::exists(path("Erasure.journal")));
    }

    // Given an erasure log that cannot be appended to, an erasure should
    // fail before it removes anything, and leave nothing of its own behind.
    TEST_F(ErasureJournalTest, AnErasureThatCannotBeLoggedRemovesNothing)
    {
        fs::create_directory(path("Erasures.log"));
        FolderHistoryStore store(m_files, m_folder.path().string());
        ErasedCounts removed;
        const Result erased = store.erase(ErasureOfGone, removed);
        EXPECT_EQ(erased.error(), "Cannot open " + path("Erasures.log") + ": Is a directory");
        EXPECT_EQ(removed, (ErasedCounts {0, 0}));
        EXPECT_EQ(read("History"), Kept + Gone + KeptToo);
        EXPECT_EQ(read("History2"), Gone + Kept);
        EXPECT_EQ(names(), (std::set<std::string> {"History", "History2", "Erasures.log", HistoryMarkFile}));
    }

    // Given a journal that is not a whole one (cut short by hand, or by a
    // damaged disk), the store should neither read nor append past it, say
    // why, and leave everything as it is for a look.
    TEST_F(ErasureJournalTest, AJournalThatIsNotWholeStopsTheStore)
    {
        const std::string journal = "Tavolin rewrite journal\nreplace\tHistory.AbC123\tHistory\n";
        ASSERT_TRUE(m_files.replace(path("Erasure.journal"), journal));
        FolderHistoryStore store(m_files, m_folder.path().string());
        const std::string why = "An erasure that was cut short could not be finished: The journal "
            + path("Erasure.journal")
            + " of a rewrite that was cut short is not a whole one; it was left as it is for a look.";
        auto lines = store.lines(History::Primary);
        ASSERT_NE(lines, nullptr);
        EXPECT_TRUE(lines->failed());
        EXPECT_EQ(lines->error(), why);
        EXPECT_NE(
            store.append(History::Primary, Later).error().find("is not a whole one"), std::string::npos);
        EXPECT_EQ(read("History"), Kept + Gone + KeptToo);
        EXPECT_EQ(read("Erasure.journal"), journal);
    }

} // namespace
} // namespace tav
