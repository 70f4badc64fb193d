#include "platform/Files.h"
#include "support/ScratchFolder.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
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
        static struct stat statOf(const fs::path& file)
        {
            struct stat s { };
            EXPECT_EQ(lstat(file.c_str(), &s), 0) << file;
            return s;
        }
        static std::set<std::string> namesIn(const fs::path& folder)
        {
            std::set<std::string> names;
            for (const auto& entry : fs::directory_iterator(folder))
                names.insert(entry.path().filename().string());
            return names;
        }
        static std::vector<std::size_t> rewriteWithout(
            DiskFiles& files, const std::vector<std::string>& paths, std::string_view gone)
        {
            std::vector<std::size_t> removed;
            EXPECT_TRUE(files.rewrite(
                paths, [&](std::size_t, std::string_view line) { return line != gone; }, removed));
            return removed;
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

    // Given folders shared by a group and folders of one account, new data
    // files should take the group and group read and write in the first
    // (whatever the umask), stay private in the second, and never be open to
    // the world.
    TEST_F(DiskFilesTest, NewFilesAreSharedAsTheirFolderIs)
    {
        // As root the folder can have a group of its own, which the files must take.
        const gid_t folderGroup = geteuid() == 0 ? 4711 : getegid();
        struct Case {
            mode_t folder;
            mode_t file;
        };
        const Case cases[]
            = {{0700, 0600}, {0755, 0600}, {0770, 0660}, {02770, 0660}, {02775, 0660}, {0777, 0660}};
        const mode_t umaskWas = umask(022);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << std::oct << c.folder);
            const fs::path folder = m_dir / std::to_string(c.folder);
            fs::create_directory(folder);
            ASSERT_EQ(chown(folder.c_str(), static_cast<uid_t>(-1), folderGroup), 0);
            ASSERT_EQ(chmod(folder.c_str(), c.folder), 0);
            ASSERT_TRUE(files.appendDurably((folder / "History").string(), "one\r\n"));
            const struct stat made = statOf(folder / "History");
            EXPECT_EQ(made.st_mode & 07777, c.file);
            EXPECT_EQ(made.st_gid, c.file == 0660 ? folderGroup : getegid());
        }
        umask(umaskWas);
    }

    // Given a history with an owner, group and mode of its own, a rewrite
    // should hand all three to the file that replaces it.
    TEST_F(DiskFilesTest, ARewriteKeepsTheFilesOwnerGroupAndMode)
    {
        ASSERT_TRUE(files.appendDurably(path("History"), "gone\r\nkept\r\n"));
        ASSERT_EQ(chmod(path("History").c_str(), 0640), 0);
        if (geteuid() == 0) {
            ASSERT_EQ(chown(path("History").c_str(), 4242, 4343), 0);
        }
        const struct stat before = statOf(path("History"));
        EXPECT_EQ(rewriteWithout(files, {path("History")}, "gone"), std::vector<std::size_t> {1});
        const struct stat after = statOf(path("History"));
        EXPECT_NE(after.st_ino, before.st_ino);
        EXPECT_EQ(files.read(path("History")), "kept\r\n");
        EXPECT_EQ(after.st_mode & 07777, 0640u);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
    }

    // Given a History that is a link to a file elsewhere, a rewrite should
    // rewrite that file in its own folder and leave the link a link: a new
    // file in the link's place would leave the removed lines where it pointed.
    TEST_F(DiskFilesTest, ARewriteOfALinkRewritesTheFileItNames)
    {
        fs::create_directory(m_dir / "elsewhere");
        const std::string real = (m_dir / "elsewhere" / "records").string();
        ASSERT_TRUE(files.appendDurably(real, "gone\r\nkept\r\n"));
        fs::create_symlink(real, m_dir / "History");
        EXPECT_EQ(rewriteWithout(files, {path("History")}, "gone"), std::vector<std::size_t> {1});
        EXPECT_TRUE(fs::is_symlink(m_dir / "History"));
        EXPECT_EQ(files.read(real), "kept\r\n");
        EXPECT_EQ(namesIn(m_dir / "elsewhere"), std::set<std::string> {"records"});
        EXPECT_EQ(namesIn(m_dir), (std::set<std::string> {"History", "elsewhere"}));
    }

    // Given what rewrites cut short before their journal leave beside the
    // histories (copies of them under mkostemp's names) among files that only
    // look alike, a rewrite should remove those copies and nothing else.
    TEST_F(DiskFilesTest, ARewriteRemovesTheCopiesOfRewritesCutShort)
    {
        ASSERT_TRUE(files.appendDurably(path("History"), "gone\r\nkept\r\n"));
        const auto made = [&](const char* name, std::chrono::hours age) {
            ASSERT_TRUE(files.appendDurably(path(name), "a copy\r\n"));
            const auto when = std::chrono::system_clock::now() - age;
            const timespec times[2] = {{std::chrono::system_clock::to_time_t(when), 0},
                {std::chrono::system_clock::to_time_t(when), 0}};
            ASSERT_EQ(utimensat(AT_FDCWD, path(name).c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
        };
        const std::chrono::hours old {1};
        made("History.AbC123", old);
        made("History2.zZ9yX8", old); // History2 itself is missing: its copies go too
        made("History.tmp", old);
        made("History.AbC12", old);
        made("History.AbC1234", old);
        made("History.Ab-123", old);
        made("Records.AbC123", old);
        made("History.Fresh1", -old); // made after the rewrite started
        fs::create_directory(m_dir / "History.Dir123");
        fs::create_symlink(path("History.tmp"), m_dir / "History.Lnk123");

        RewriteOutcome outcome;
        ASSERT_TRUE(files.rewrite(
            {path("History"), path("History2")},
            [](std::size_t, std::string_view line) { return line != "gone"; }, RewriteJournal {}, outcome));
        EXPECT_EQ(outcome.leftovers, 2u);
        EXPECT_EQ(outcome.removed, (std::vector<std::size_t> {1, 0}));
        EXPECT_EQ(namesIn(m_dir),
            (std::set<std::string> {"History", "History.tmp", "History.AbC12", "History.AbC1234",
                "History.Ab-123", "Records.AbC123", "History.Fresh1", "History.Dir123", "History.Lnk123"}));
    }

    // Given another program that holds History's write lock and does not let
    // go, an append and a rewrite should give up once the wait set is over,
    // say so, and change nothing; once it lets go, appends go on.
    TEST_F(DiskFilesTest, NoWaitForAnotherSeatsLockLastsForEver)
    {
        ASSERT_TRUE(files.appendDurably(path("History"), "first\r\n"));
        int ready[2];
        int release[2];
        ASSERT_EQ(pipe(ready), 0);
        ASSERT_EQ(pipe(release), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int fd = open(path("History").c_str(), O_RDWR);
            struct flock lock { };
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            if (fd < 0 || fcntl(fd, F_SETLKW, &lock) != 0)
                _exit(3);
            char signal = 0;
            (void)!write(ready[1], "x", 1);
            (void)!read(release[0], &signal, 1);
            _exit(0);
        }
        char signal = 0;
        ASSERT_EQ(read(ready[0], &signal, 1), 1);

        files.setLockWait(std::chrono::milliseconds(200));
        const std::string held = "Another seat holds the history " + path("History")
            + " and has not let go of it for 0.2 seconds; nothing was ";
        EXPECT_EQ(files.appendDurably(path("History"), "second\r\n").error(), held + "stored.");
        std::vector<std::size_t> removed;
        EXPECT_EQ(files
                      .rewrite(
                          {path("History")}, [](std::size_t, std::string_view) { return false; }, removed)
                      .error(),
            held + "changed.");
        EXPECT_EQ(files.read(path("History")), "first\r\n");

        ASSERT_EQ(write(release[1], "x", 1), 1);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_TRUE(files.appendDurably(path("History"), "second\r\n"));
        EXPECT_EQ(files.read(path("History")), "first\r\nsecond\r\n");
        for (int fd : {ready[0], ready[1], release[0], release[1]})
            close(fd);
    }

} // namespace
} // namespace tav
