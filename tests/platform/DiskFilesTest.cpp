#include "platform/Files.h"
#include "support/ScratchFolder.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tav {
namespace {

    namespace fs = std::filesystem;

    class DiskFilesTest : public testing::Test {
    protected:
        std::string path(const char* name) const { return m_scratch.path(name); }
        static unsigned mode(const std::string& file)
        {
            struct stat s { };
            stat(file.c_str(), &s);
            return s.st_mode & 0777;
        }

        test::ScratchFolder m_scratch {"tav-files"};
        const fs::path& m_dir = m_scratch.path();
        DiskFiles files;
    };

    TEST_F(DiskFilesTest, DataFilesAreCreatedPrivateAndAppendedWhole)
    {
        ASSERT_TRUE(files.appendDurably(path("History"), "one\r\n"));
        ASSERT_TRUE(files.appendDurably(path("History"), "two\r\n"));
        EXPECT_EQ(files.read(path("History")), "one\r\ntwo\r\n");
        EXPECT_EQ(mode(path("History")), 0600u);

        auto report = files.openAppender(path("REPORT"));
        ASSERT_TRUE(report);
        ASSERT_TRUE(report->appendLine("line"));
        // In the file once flushed, while the appender is still open.
        ASSERT_TRUE(report->flush());
        EXPECT_EQ(files.read(path("REPORT")), "line\r\n");
        EXPECT_EQ(mode(path("REPORT")), 0600u);
    }

    TEST_F(DiskFilesTest, AppendEndsAnUnfinishedLastLineFirst)
    {
        // Given a file whose last line has no line end (edited by hand, cut
        // short), we should end that line so the new record stands on its own.
        const std::pair<const char*, const char*> cases[] = {
            {"", "rec\r\n"},
            {"abc", "abc\r\nrec\r\n"},
            {"abc\r", "abc\r\nrec\r\n"},
            {"abc\n", "abc\nrec\r\n"},
            {"abc\r\n", "abc\r\nrec\r\n"},
        };
        for (auto [before, after] : cases) {
            SCOPED_TRACE(testing::PrintToString(before));
            fs::remove(path("History"));
            if (*before) {
                ASSERT_TRUE(files.appendDurably(path("History"), before));
            }
            ASSERT_TRUE(files.appendDurably(path("History"), "rec\r\n"));
            EXPECT_EQ(files.read(path("History")), after);
        }
    }

    TEST_F(DiskFilesTest, ReplaceIsAtomicAndLeavesNoTemporaryFile)
    {
        ASSERT_TRUE(files.replace(path("History.tmp"), "old"));
        ASSERT_TRUE(files.replace(path("History.tmp"), "new"));
        EXPECT_EQ(files.read(path("History.tmp")), "new");
        EXPECT_EQ(mode(path("History.tmp")), 0600u);
        EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
    }

    // Given a pipe, we should call it special and write into it, where a
    // replace would put a plain file in its place; files and folders are not
    // special, and a full device fails the write.
    TEST_F(DiskFilesTest, DevicesAndPipesAreWrittenIntoNotReplaced)
    {
        ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
        EXPECT_TRUE(files.isSpecial(path("pipe")));
        EXPECT_TRUE(files.isSpecial("/dev/null"));
        ASSERT_TRUE(files.replace(path("file"), "old\n"));
        EXPECT_FALSE(files.isSpecial(path("file")));
        EXPECT_FALSE(files.isSpecial(m_dir.string()));
        EXPECT_FALSE(files.isSpecial(path("missing")));

        // A reader on the pipe's other end, so that opening it for writing goes on.
        const int reader = ::open(path("pipe").c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        ASSERT_TRUE(files.writeInto(path("pipe"), "csv\n"));
        char got[8] = {};
        EXPECT_EQ(::read(reader, got, sizeof got), 4);
        ::close(reader);
        EXPECT_EQ(std::string(got), "csv\n");
        EXPECT_TRUE(fs::is_fifo(path("pipe")));

        ASSERT_TRUE(files.writeInto(path("file"), "new\n"));
        EXPECT_EQ(files.read(path("file")), "old\nnew\n");
        EXPECT_FALSE(files.writeInto(path("missing/file"), "x"));
        if (access("/dev/full", W_OK) == 0) {
            EXPECT_FALSE(files.writeInto("/dev/full", "x"));
        }
    }

    TEST_F(DiskFilesTest, FailuresAreReportedNotHidden)
    {
        // A folder where a file should be: nothing can be opened, written or replaced.
        fs::create_directory(m_dir / "History");
        Result appended = files.appendDurably(path("History"), "x\r\n");
        EXPECT_FALSE(appended);
        EXPECT_NE(appended.error().find("History"), std::string::npos);
        EXPECT_FALSE(files.replace(path("History"), "x"));
        EXPECT_FALSE(files.read(path("missing")));
        EXPECT_FALSE(files.canRead(path("missing")));
        // A folder named like a library is no library.
        EXPECT_FALSE(files.canRead(path("History")));
        files.remove(path("missing")); // ignored
        if (access("/dev/full", W_OK) == 0) {
            // A full device: the write fails and says so.
            EXPECT_FALSE(files.appendDurably("/dev/full", "x\r\n"));
        }
    }

} // namespace
} // namespace tav
