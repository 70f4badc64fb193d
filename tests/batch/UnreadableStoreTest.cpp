// Given a history store that cannot be read (a folder that is not there, a
// file where the folder should be, a database address that is no address, a
// database server that is down), every command should end with status 2 and
// say which store it could not read, never taking it for an empty history,
// never naming a password, and storing nothing.

#include "batch/BatchCommands.h"
#include "batch/Erasures.h"
#include "batch/FindCommand.h"
#include "batch/FitCommand.h"
#include "batch/HistoryCopy.h"
#include "batch/InviteCommand.h"
#include "jobmatch/JobProfile.h"
#include "store/HistoryStores.h"

#include "batch/Sheets.h"
#include "support/Fakes.h"
#include "support/Records.h"
#include "support/ScratchFolder.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace tav::test {
namespace {

    const std::string Record = Evaluation {}.line();

    class UnreadableStoreTest : public testing::Test {
    protected:
        void SetUp() override
        {
            std::filesystem::current_path(m_folder.path());
            std::filesystem::create_directory("data");
            std::filesystem::create_directory("good");
            std::filesystem::create_directories("mnt/office");
            std::filesystem::create_directories("folder-history/History");
            std::filesystem::create_directory("looped");
            std::filesystem::create_symlink("History", "looped/History");
            ASSERT_TRUE(files.replace("good/History", Record));
            ASSERT_TRUE(files.replace("a-file", "not a folder\r\n"));
            ASSERT_TRUE(files.replace("sheets.csv", sheets(3)));
            Profile profile;
            profile.ClepCode = "C3L2I3P2";
            ASSERT_TRUE(files.replace("JOB.DAT", JobProfile {profile, "CLERK"}.encode()));
        }
        void useHistory(const std::string& setting)
        {
            ASSERT_TRUE(files.replace("data/Win.ini", "[Tavolin]\r\nHistory=" + setting + "\r\n"));
        }

        ScratchFolder m_folder {"tav-unreadable"};
        DiskFiles files;
        FixedClock clock;
        FakeEnvironment environment;
        BatchPorts ports {files, clock, environment, "data/", openHistoryStore};
        std::ostringstream out;
        std::ostringstream err;
    };

    TEST_F(UnreadableStoreTest, EveryCommandSaysSoAndEndsWithStatusTwo)
    {
        struct Store {
            const char* what;
            std::string setting;
            // What the message must hold to name the store.
            std::string named;
        };
        const Store stores[] = {
            {"a folder that is not there", "not-mounted/office", "not-mounted/office"},
            {"a file, not a folder", "a-file", "a-file"},
            {"an empty mount point", "mnt/office",
                "mnt/office is not a history folder (is the drive mounted?)"},
            {"a History that is a folder", "folder-history", "folder-history/History"},
            {"a History that is a link to itself", "looped", "looped/History"},
            {"a database address that is no address", "postgresql://clerk:S3cret@[db/tavolin", "History="},
            {"a database server that is down",
                "postgresql://clerk:S3cret@127.0.0.1:1/tavolin?connect_timeout=5", "database tavolin"},
        };
        using Command = std::function<int(const std::string& setting)>;
        const std::pair<const char*, Command> commands[] = {
            {"erase",
                [&](const std::string&) {
                    return runErase({.identifier = "123456789", .yes = true}, ports, out, err,
                        [](const std::string&) { return true; });
                }},
            {"erase --before",
                [&](const std::string&) {
                    return runErase({.before = "2002-01-01", .yes = true}, ports, out, err,
                        [](const std::string&) { return true; });
                }},
            {"find", [&](const std::string&) { return runFind({.text = "DOE"}, ports, out, err); }},
            {"export --person",
                [&](const std::string&) { return runPersonExport("123456789", {}, "", ports, out, err); }},
            {"fit --json",
                [&](const std::string&) {
                    return runFit({.identifier = "123456789", .json = true}, ports, nullptr, out, err);
                }},
            {"history copy from it",
                [&](const std::string& setting) {
                    return runHistoryCopy(setting, "good", ports, out, err, false);
                }},
            {"history copy into it",
                [&](const std::string& setting) {
                    return runHistoryCopy("good", setting, ports, out, err, false);
                }},
            {"import",
                [&](const std::string&) {
                    return runImport({"sheets.csv", "", false, "data/", {}}, ports, nullptr, out, err, false);
                }},
        };
        for (const Store& store : stores) {
            useHistory(store.setting);
            for (const auto& [name, run] : commands) {
                out.str("");
                err.str("");
                EXPECT_EQ(run(store.setting), 2)
                    << name << ", " << store.what << ": " << out.str() << err.str();
                EXPECT_NE(err.str().find(store.named), std::string::npos)
                    << name << ", " << store.what << ": " << err.str();
                EXPECT_EQ((out.str() + err.str()).find("S3cret"), std::string::npos)
                    << name << ", " << store.what;
                EXPECT_EQ(files.read("good/History"), Record) << name << ", " << store.what;
            }
        }
        // A stress invitation looks the person up first: refused (status 1,
        // as every invitation refused) for the store, never for the person.
        for (const Store& store : stores) {
            useHistory(store.setting);
            err.str("");
            EXPECT_EQ(runInvite({.identifier = "123456789", .form = InvitedForm::Stress}, ports, out, err), 1)
                << store.what;
            EXPECT_NE(err.str().find(store.named), std::string::npos) << store.what << ": " << err.str();
            EXPECT_EQ(err.str().find("is on file"), std::string::npos) << store.what << ": " << err.str();
        }
        EXPECT_FALSE(std::filesystem::exists("not-mounted")) << "a missing folder must not be made";
        EXPECT_TRUE(std::filesystem::is_empty("mnt/office")) << "nothing may be made on an empty mount point";
    }

    // Given a target whose reads fail while its appends would work (a read
    // cut off half-way), history copy and import should store nothing
    // rather than take it for empty and store everything again.
    TEST(UnreadableTargetTest, NothingIsStoredTwice)
    {
        TestProgram t;
        MemoryHistoryStore target;
        target.primary = {Record};
        target.unreachable = "The history memory History cannot be read: the line went down.";
        MemoryHistoryStore source;
        source.primary = {Record};
        // Each command opens stores of its own: they count what they were
        // asked to append.
        struct Counting : MemoryHistoryStore {
            std::size_t* appended = nullptr;
            Result appendBatch(History history, const std::vector<std::string>& lines) override
            {
                *appended += lines.size();
                return MemoryHistoryStore::appendBatch(history, lines);
            }
        };
        std::size_t appended = 0;
        BatchPorts ports {t.files, t.clock, t.environment, "data/",
            [&](Files&, const std::string& setting) -> std::unique_ptr<HistoryStore> {
                auto store = std::make_unique<Counting>();
                static_cast<MemoryHistoryStore&>(*store) = setting == "source" ? source : target;
                store->appended = &appended;
                return store;
            }};
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(runHistoryCopy("source", "target", ports, out, err, false), 2);
        EXPECT_NE(err.str().find("the line went down"), std::string::npos) << err.str();
        t.files.files["sheets.csv"] = sheets(3);
        t.files.files["data/Win.ini"] = "[Tavolin]\r\nHistory=target\r\n";
        EXPECT_EQ(runImport({"sheets.csv", "", false, "data/", {}}, ports, nullptr, out, err, false), 2);
        EXPECT_EQ(appended, 0u) << err.str();
    }

} // namespace
} // namespace tav::test
