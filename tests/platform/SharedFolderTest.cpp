// Given two operators with accounts of their own in one group, sharing a
// history folder, each should read and append what the other stored, an
// erasure should leave files both can still use, and neither account should
// take the other's files over. Real accounts, so it needs root; elsewhere it
// is skipped, saying why.

#include "platform/Files.h"
#include "platform/HistoryFolder.h"
#include "platform/HistoryStore.h"
#include "support/ScratchFolder.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tav {
namespace {

    namespace fs = std::filesystem;

    const std::string First = "\"111111111\",\"FIRST SEAT\"\r\n";
    const std::string Second = "\"222222222\",\"SECOND SEAT\"\r\n";
    const std::string Again = "\"333333333\",\"SECOND SEAT AGAIN\"\r\n";

    Erasure erasureOf(const std::string& id)
    {
        return {[id](History, std::string_view line) { return line.starts_with("\"" + id + "\""); }, id,
            "identifier", "2002-03-15 14:05:09", ""};
    }

    struct Account {
        std::string name;
        uid_t uid = 0;
        gid_t gid = 0;
    };

    bool run(const std::string& command)
    {
        return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
    }

    // Runs work in a process of its own as the account, with its groups and
    // a umask that takes group write away; what the work said back ("" when
    // all went as it should), or how the process ended when it said nothing.
    std::string as(const Account& who, const std::function<std::string()>& work)
    {
        int said[2];
        if (pipe(said) != 0)
            return "no pipe";
        const pid_t child = fork();
        if (child == 0) {
            close(said[0]);
            std::string text = "cannot become " + who.name;
            if (initgroups(who.name.c_str(), who.gid) == 0 && setgid(who.gid) == 0 && setuid(who.uid) == 0) {
                umask(022);
                text = work();
            }
            (void)!write(said[1], text.data(), text.size());
            _exit(0);
        }
        close(said[1]);
        std::string text;
        char buffer[512];
        for (ssize_t n; (n = read(said[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(n));
        close(said[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            text
                += "(ended with status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
        return text;
    }

    // What went wrong with a store's call, or "".
    std::string failed(const Result& result)
    {
        return result ? "" : result.error();
    }

    // "" when the history holds the line, else what it holds.
    std::string holds(FolderHistoryStore& store, History history, const std::string& line)
    {
        auto lines = store.lines(history);
        if (!lines || lines->failed())
            return lines ? lines->error() : "nothing stored";
        std::string all;
        forEachLine(*lines, [&](std::string_view l) {
            all += std::string(l) + "\r\n";
            return true;
        });
        return all.find(line) != std::string::npos ? "" : store.name(history) + " holds only " + all;
    }

    // The rename onto History2 ends the program, as a power cut would.
    class CutAtHistory2 : public FileCalls {
    public:
        int rename(const char* from, const char* to) override
        {
            if (fs::path(to).filename() == "History2")
                _exit(9);
            return FileCalls::rename(from, to);
        }
    };

    class SharedFolderTest : public testing::Test {
    protected:
        void SetUp() override
        {
            if (geteuid() != 0)
                GTEST_SKIP() << "making the two operators' accounts needs root";
            const std::string tag = std::to_string(getpid());
            m_group = "tavoffice" + tag;
            if (!run("groupadd " + m_group))
                GTEST_SKIP() << "cannot make a group with groupadd";
            m_groupMade = true;
            for (const char* seat : {"tavseata", "tavseatb"}) {
                const std::string name = seat + tag;
                if (!run("useradd -M -U -G " + m_group + " -s /usr/sbin/nologin " + name))
                    GTEST_SKIP() << "cannot make an account with useradd";
                m_made.push_back(name);
                const passwd* entry = getpwnam(name.c_str());
                ASSERT_NE(entry, nullptr);
                m_seats.push_back({name, entry->pw_uid, entry->pw_gid});
            }
            const group* office = getgrnam(m_group.c_str());
            ASSERT_NE(office, nullptr);
            m_office = office->gr_gid;
            // The seats reach the folder through the scratch folder.
            ASSERT_EQ(chmod(m_scratch.path().c_str(), 0755), 0);
        }

        void TearDown() override
        {
            for (const std::string& name : m_made)
                run("userdel " + name);
            if (m_groupMade)
                run("groupdel " + m_group);
        }

        // A folder of the office group with the given mode.
        std::string officeFolder(mode_t mode)
        {
            const fs::path folder = m_scratch.path() / ("office-" + std::to_string(mode));
            fs::create_directory(folder);
            EXPECT_EQ(chown(folder.c_str(), 0, m_office), 0);
            EXPECT_EQ(chmod(folder.c_str(), mode), 0);
            DiskFiles files;
            bool marked = false;
            EXPECT_TRUE(markHistoryFolder(files, folder.string(), marked));
            return folder.string();
        }

        // Owner, group and mode of a file, as "uid gid mode".
        static std::string ownership(const std::string& file)
        {
            struct stat info { };
            if (stat(file.c_str(), &info) != 0)
                return "(missing)";
            char mode[8];
            std::snprintf(mode, sizeof mode, "%o", info.st_mode & 07777);
            return std::to_string(info.st_uid) + " " + std::to_string(info.st_gid) + " " + mode;
        }
        std::string sharedBy(const Account& owner) const
        {
            return std::to_string(owner.uid) + " " + std::to_string(m_office) + " 660";
        }

        test::ScratchFolder m_scratch {"tav-shared"};
        std::string m_group;
        bool m_groupMade = false;
        std::vector<std::string> m_made;
        std::vector<Account> m_seats;
        gid_t m_office = 0;
    };

    TEST_F(SharedFolderTest, TwoAccountsShareTheHistoriesOfTheirGroupsFolder)
    {
        const Account& a = m_seats.at(0);
        const Account& b = m_seats.at(1);
        // A setgid folder hands its group to new files; in one that is not,
        // the program gives it to them.
        for (const mode_t mode : {02775, 0775}) {
            SCOPED_TRACE(testing::Message() << std::oct << mode);
            const std::string folder = officeFolder(mode);
            const auto store = [&](const std::function<std::string(FolderHistoryStore&)>& work) {
                return [&folder, work] {
                    DiskFiles files;
                    FolderHistoryStore store(files, folder);
                    return work(store);
                };
            };
            const std::string history = folder + "/History";
            const std::string history2 = folder + "/History2";

            EXPECT_EQ(as(a, store([](FolderHistoryStore& s) {
                return failed(s.append(History::Primary, First)) + failed(s.append(History::Expanded, First));
            })),
                "");
            EXPECT_EQ(as(b, store([](FolderHistoryStore& s) {
                return failed(s.append(History::Primary, Second))
                    + failed(s.append(History::Expanded, Second)) + holds(s, History::Primary, First)
                    + holds(s, History::Expanded, First);
            })),
                "");
            EXPECT_EQ(as(a, store([](FolderHistoryStore& s) {
                return holds(s, History::Primary, Second) + holds(s, History::Expanded, Second);
            })),
                "");
            EXPECT_EQ(ownership(history), sharedBy(a));
            EXPECT_EQ(ownership(history2), sharedBy(a));

            // The second seat cannot give a new History the first one's
            // account: its erasure is refused and removes nothing.
            EXPECT_EQ(as(b, store([](FolderHistoryStore& s) {
                ErasedCounts removed;
                return failed(s.erase(erasureOf("111111111"), removed));
            })),
                history + " belongs to another account (uid " + std::to_string(a.uid)
                    + ") and this account cannot give the new file its owner; nothing was changed.");
            EXPECT_EQ(
                as(a, store([](FolderHistoryStore& s) { return holds(s, History::Primary, First); })), "");

            // The first seat erases the second's records; the second seat
            // still appends to the new files, and to the erasure log.
            EXPECT_EQ(as(a, store([](FolderHistoryStore& s) {
                ErasedCounts removed;
                return failed(s.erase(erasureOf("222222222"), removed));
            })),
                "");
            EXPECT_EQ(ownership(history), sharedBy(a));
            EXPECT_EQ(ownership(history2), sharedBy(a));
            EXPECT_EQ(ownership(folder + "/Erasures.log"), sharedBy(b)) << "made by the refused erasure";
            EXPECT_EQ(as(b, store([](FolderHistoryStore& s) {
                const std::string gone = holds(s, History::Primary, Second).empty() ? "still there" : "";
                return gone + failed(s.append(History::Primary, Again)) + holds(s, History::Primary, First);
            })),
                "");

            // An erasure by the first seat cut short between its renames is
            // finished by the second seat.
            EXPECT_EQ(as(a,
                          [&folder] {
                              CutAtHistory2 cut;
                              DiskFiles files(cut);
                              FolderHistoryStore s(files, folder);
                              ErasedCounts removed;
                              return failed(s.erase(erasureOf("111111111"), removed));
                          }),
                "(ended with status 9)");
            EXPECT_EQ(as(b, store([](FolderHistoryStore& s) {
                const std::string gone = holds(s, History::Expanded, First).empty() ? "still there" : "";
                return gone + s.takeNotice();
            })),
                "An erasure that was cut short on 2002-03-15 14:05:09 was finished.");
            EXPECT_EQ(ownership(history2), sharedBy(a));
            EXPECT_FALSE(fs::exists(folder + "/Erasure.journal"));
        }
    }

    // Given a History only its owner may open, another account's append
    // should say that a permission stops it, not the disk.
    TEST_F(SharedFolderTest, APermissionIsSaidToBeOne)
    {
        const std::string folder = officeFolder(02775);
        DiskFiles files;
        ASSERT_TRUE(files.appendDurably(folder + "/History", First));
        ASSERT_EQ(chmod((folder + "/History").c_str(), 0600), 0);
        EXPECT_EQ(as(m_seats.at(1),
                      [&folder] {
                          DiskFiles own;
                          FolderHistoryStore store(own, folder);
                          return failed(store.append(History::Primary, Second));
                      }),
            "Cannot open " + folder
                + "/History: Permission denied: this account may not use it (a permission, not the disk; "
                  "whoever manages the folder can grant it)");
    }

} // namespace
} // namespace tav
