#include "platform/HistoryFolder.h"
#include "platform/HistoryStore.h"
#include "support/Fakes.h"
#include "support/Records.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tav::test {
namespace {

    const std::string Record = Evaluation {"123456789", "ANA LIMA", "01-02-2002"}.line();

    // What a folder holds before the check, and what the check says.
    struct FolderCase {
        const char* name;
        std::string folder;
        std::vector<std::string> holds;
        bool reachable;
        // Empty: the folder may be used; else a part of the refusal.
        std::string refusal;
    };

    class HistoryFolderCheck : public testing::TestWithParam<FolderCase> { };

    TEST_P(HistoryFolderCheck, TakesOnlyAFolderThatIsAHistoryFolder)
    {
        // Given a folder holding some files, the check should take it only
        // when it holds the mark or a history, and say why not otherwise.
        const FolderCase& c = GetParam();
        MemoryFiles files;
        for (const std::string& file : c.holds)
            files.files[c.folder + "/" + file] = "x\r\n";
        if (!c.reachable)
            files.unreachable.insert(c.folder);
        const Result checked = checkHistoryFolder(files, c.folder);
        if (c.refusal.empty())
            EXPECT_TRUE(checked.ok()) << checked.error();
        else
            EXPECT_NE(checked.error().find(c.refusal), std::string::npos) << checked.error();
    }

    INSTANTIATE_TEST_SUITE_P(Folders, HistoryFolderCheck,
        testing::Values(FolderCase {"Working", "", {}, true, ""},
            FolderCase {"Marked", "office", {HistoryMarkFile}, true, ""},
            FolderCase {"HistoryOfAnEarlierVersion", "office", {"History"}, true, ""},
            FolderCase {"ExpandedOnly", "office", {"History2"}, true, ""},
            FolderCase {"EmptyMountPoint", "/mnt/office", {}, true,
                "The folder /mnt/office is not a history folder (is the drive mounted?)"},
            FolderCase {"OtherFilesOnly", "office", {"notes.txt", "History.tmp"}, true,
                "tavolin history init office"},
            FolderCase {"NotThere", "office", {}, false, "The history folder office "}),
        [](const auto& info) { return std::string(info.param.name); });

    TEST(FolderHistoryStoreTest, AnEmptyUnmarkedFolderIsNeverANewHistory)
    {
        // Given a named folder holding nothing (a drive not mounted), the store
        // should refuse to list, store or erase, and create nothing there.
        MemoryFiles files;
        FolderHistoryStore store(files, "/mnt/office");
        const auto lines = store.lines(History::Primary);
        ASSERT_TRUE(lines);
        EXPECT_TRUE(lines->failed());
        EXPECT_NE(lines->error().find("not a history folder"), std::string::npos);
        const Result appended = store.append(History::Primary, Record);
        EXPECT_FALSE(appended);
        EXPECT_EQ(store.notStored(History::Primary, appended), appended.error() + "  Nothing was stored.");
        EXPECT_FALSE(store.appendBatch(History::Expanded, {Record}));
        ErasedCounts removed;
        EXPECT_FALSE(
            store.erase({[](History, std::string_view) { return true; }, {}, "all", "now", {}}, removed));
        EXPECT_TRUE(files.files.empty());
    }

    TEST(FolderHistoryStoreTest, AFolderOfAnEarlierVersionIsMarkedByItsNextRecord)
    {
        MemoryFiles files;
        files.files["office/History"] = Record;
        FolderHistoryStore store(files, "office");
        ASSERT_TRUE(store.append(History::Primary, Record));
        EXPECT_TRUE(files.files.contains("office/" + std::string(HistoryMarkFile)));
        EXPECT_EQ(files.files["office/History"], Record + Record);
    }

    TEST(FolderHistoryStoreTest, AnotherFolderAtThePathStopsTheRunUntilTheNext)
    {
        // Given a run that stored a batch, when another drive stands at the
        // path (even one marked as a history folder), the next batch should be
        // refused and nothing written; the next run takes the folder found.
        MemoryFiles files;
        bool marked = false;
        ASSERT_TRUE(markHistoryFolder(files, "office", marked));
        FolderHistoryStore store(files, "office");
        ASSERT_TRUE(store.appendBatch(History::Primary, {Record}));
        files.folderDevice["office"] = 7;
        const Result second = store.appendBatch(History::Primary, {Record, Record});
        EXPECT_NE(second.error().find("no longer the folder this run opened"), std::string::npos)
            << second.error();
        EXPECT_TRUE(store.lines(History::Primary)->failed());
        EXPECT_EQ(files.files["office/History"], Record);
        store.startRun();
        EXPECT_TRUE(store.append(History::Primary, Record));
    }

    TEST(FolderHistoryStoreTest, ADriveUnmountedUnderARunIsSeenOnDisk)
    {
        // Given a marked folder on disk that a run has stored into, when the
        // folder is moved away and a new marked one put at its path, the
        // store should refuse the next record; the moved folder keeps its own.
        ScratchFolder scratch;
        const std::string folder = scratch.path("office");
        DiskFiles files;
        bool marked = false;
        ASSERT_TRUE(markHistoryFolder(files, folder, marked));
        EXPECT_FALSE(marked);
        FolderHistoryStore store(files, folder);
        ASSERT_TRUE(store.append(History::Primary, Record));
        std::filesystem::rename(folder, scratch.path("detached"));
        ASSERT_TRUE(markHistoryFolder(files, folder, marked));
        EXPECT_FALSE(store.append(History::Primary, Record));
        EXPECT_FALSE(std::filesystem::exists(folder + "/History"));
        EXPECT_EQ(std::filesystem::file_size(scratch.path("detached") + "/History"), Record.size());
        ASSERT_TRUE(markHistoryFolder(files, folder, marked));
        EXPECT_TRUE(marked);
    }

} // namespace
} // namespace tav::test
