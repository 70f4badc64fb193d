// Given other programs at work in the same folder (a second instance, an
// office sharing one history), we should never write through another's
// temporary file, never append while another holds the file, and never let
// two instances run in one folder.

#include "platform/Files.h"
#include "support/ScratchFolder.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tav {
namespace {

    namespace fs = std::filesystem;

    // The lines of a file, each with its CR LF; a line without one as is.
    std::multiset<std::string> linesOf(const std::string& content)
    {
        std::multiset<std::string> lines;
        for (std::size_t start = 0; start < content.size();) {
            const std::size_t end = std::min(content.find("\r\n", start), content.size() - 2);
            lines.insert(content.substr(start, end + 2 - start));
            start = end + 2;
        }
        return lines;
    }

    template <class Line> std::multiset<std::string> everyLine(int writers, int lines, Line line)
    {
        std::multiset<std::string> all;
        for (int writer = 0; writer < writers; ++writer)
            for (int i = 0; i < lines; ++i)
                all.insert(line(writer, i));
        return all;
    }

    class FileLockingTest : public testing::Test {
    protected:
        std::string path(const char* name) const { return m_scratch.path(name); }

        // Programs appending their lines to History, each its own.
        template <class Line> std::vector<pid_t> startWriters(int writers, int lines, Line line)
        {
            std::vector<pid_t> children;
            for (int writer = 0; writer < writers; ++writer) {
                const pid_t child = fork();
                if (child == 0) {
                    DiskFiles own;
                    for (int i = 0; i < lines; ++i)
                        if (!own.appendDurably(path("History"), line(writer, i)))
                            _exit(1);
                    _exit(0);
                }
                EXPECT_GE(child, 0);
                children.push_back(child);
            }
            return children;
        }

        static void expectAllSucceeded(const std::vector<pid_t>& children)
        {
            for (pid_t child : children) {
                int status = 0;
                waitpid(child, &status, 0);
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            }
        }

        test::ScratchFolder m_scratch {"tav-locking"};
        const fs::path& m_dir = m_scratch.path();
        DiskFiles files;
    };

    TEST_F(FileLockingTest, ReplaceNeverWritesThroughALinkNorSharesItsTemporaryName)
    {
        // Links where a fixed temporary name would be: another's file stays as it was.
        ASSERT_TRUE(files.appendDurably(path("victim"), "theirs\r\n"));
        for (const char* name : {"History.tmp.new", "History.tmp.tmp", "History.tmp~"})
            fs::create_symlink(path("victim"), m_dir / name);
        ASSERT_TRUE(files.replace(path("History.tmp"), "ours\r\n"));
        EXPECT_EQ(files.read(path("victim")), "theirs\r\n");
        EXPECT_EQ(files.read(path("History.tmp")), "ours\r\n");
        EXPECT_FALSE(fs::is_symlink(m_dir / "History.tmp"));
        // Nothing of ours is left beside it.
        EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 5);
    }

    TEST_F(FileLockingTest, AppendWaitsForAnotherProgramsWriteLock)
    {
        // Given another process holding a write lock on History, our append
        // must wait until it lets go: while it holds the lock the file keeps
        // its size.
        ASSERT_TRUE(files.appendDurably(path("History"), "first\r\n"));
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int fd = open(path("History").c_str(), O_RDWR);
            struct flock lock { };
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            if (fd < 0 || fcntl(fd, F_SETLKW, &lock) != 0)
                _exit(3);
            (void)!write(ready[1], "x", 1);
            usleep(300000);
            const bool unchanged = lseek(fd, 0, SEEK_END) == 7;
            _exit(unchanged ? 0 : 1);
        }
        char signal;
        ASSERT_EQ(read(ready[0], &signal, 1), 1);
        EXPECT_TRUE(files.appendDurably(path("History"), "second\r\n"));
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the append went ahead under another's lock";
        EXPECT_EQ(files.read(path("History")), "first\r\nsecond\r\n");
        close(ready[0]);
        close(ready[1]);
    }

    TEST_F(FileLockingTest, AppendsFromSeveralProcessesStayWhole)
    {
        // Given four programs appending to one History at once, every line
        // should arrive whole, once, however the writes interleave.
        constexpr int Writers = 4;
        constexpr int Lines = 250;
        auto line = [](int writer, int i) {
            return "\"" + std::to_string(writer) + "-" + std::to_string(i) + "\","
                + std::string(static_cast<std::size_t>(1 + (i * 37 + writer) % 300), 'x') + "\r\n";
        };
        const std::vector<pid_t> children = startWriters(Writers, Lines, line);
        expectAllSucceeded(children);
        EXPECT_EQ(linesOf(files.read(path("History")).value_or("")), everyLine(Writers, Lines, line));
    }

    TEST_F(FileLockingTest, ARewriteLosesNoAppendOfAnotherProcess)
    {
        // Given programs appending to History while another rewrites it over
        // and over (an erasure), every append that reported success should
        // be there afterwards, and only the lines picked should be gone: a
        // writer that waited for the lock on the file being replaced must
        // append to the file now in its place.
        constexpr int Writers = 3;
        constexpr int Lines = 200;
        auto line = [](int writer, int i) {
            return "\"" + std::to_string(writer) + "-" + std::to_string(i) + "\",\"kept\"\r\n";
        };
        const std::vector<pid_t> children = startWriters(Writers, Lines, line);
        int rewrites = 0;
        for (int round = 0; round < 300; ++round) {
            ASSERT_TRUE(files.appendDurably(path("History"), "\"gone\"\r\n"));
            std::vector<std::size_t> removed;
            ASSERT_TRUE(files.rewrite(
                {path("History")}, [](std::size_t, std::string_view l) { return l != "\"gone\""; }, removed));
            rewrites += removed.at(0) > 0;
        }
        expectAllSucceeded(children);
        EXPECT_EQ(rewrites, 300);
        EXPECT_EQ(linesOf(files.read(path("History")).value_or("")), everyLine(Writers, Lines, line));
    }

    TEST_F(FileLockingTest, OneProgramAtATimeHoldsTheFolder)
    {
        auto first = files.lockFolder(path("Tavolin.lock"));
        ASSERT_TRUE(first);
        EXPECT_FALSE(files.lockFolder(path("Tavolin.lock")));
        first.reset();
        EXPECT_TRUE(files.lockFolder(path("Tavolin.lock")));
        // A folder that cannot hold the lock file has nothing to guard.
        EXPECT_TRUE(files.lockFolder(path("no-such-folder/Tavolin.lock")));
    }

} // namespace
} // namespace tav
