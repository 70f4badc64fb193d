#include "batch/HistoryCopy.h"
#include "platform/HistoryFolder.h"

#include "support/Fakes.h"
#include "support/Records.h"

#include <gtest/gtest.h>

namespace tav::test {
namespace {

    std::string record(const std::string& id, const std::string& name)
    {
        return Evaluation {id, name}.line();
    }

    const std::string Ann = record("111111111", "ANN");
    const std::string Bob = record("222222222", "BOB");
    const std::string Expanded
        = ExpandedEvaluation {"111111111", "ANN", "03-15-2002", {"C*L*E*P*", "C", ""}}.line();

    class HistoryCopyTest : public testing::Test {
    protected:
        // The backup is a history folder, though it holds none yet.
        HistoryCopyTest() { files.files["backup/" + std::string(HistoryMarkFile)] = ""; }

        CopyCounts copy(History history = History::Primary)
        {
            CopyCounts counts;
            outcome = copyHistory(from, to, history, counts);
            return counts;
        }

        MemoryFiles files;
        FolderHistoryStore from {files, "office"};
        FolderHistoryStore to {files, "backup"};
        Result outcome = Result::success();
    };

    // Given a history with a record twice and a damaged line, we should copy
    // every record in stored order, each as often as it stands there, leave
    // the damaged line out, and on a second run copy nothing.
    TEST_F(HistoryCopyTest, CopiesWhatTheTargetLacksOnce)
    {
        files.files["office/History"] = Ann + Bob + "\"333\",damaged\r\n" + Ann;
        files.files["office/History2"] = Expanded;
        const CopyCounts first = copy();
        EXPECT_TRUE(outcome);
        EXPECT_EQ(files.files["backup/History"], Ann + Bob + Ann);
        EXPECT_EQ(first.copied, 3u);
        EXPECT_EQ(first.damaged, 1u);
        EXPECT_EQ(copy(History::Expanded).copied, 1u);
        EXPECT_EQ(files.files["backup/History2"], Expanded);

        const CopyCounts second = copy();
        EXPECT_EQ(second.copied, 0u);
        EXPECT_EQ(second.present, 3u);
        EXPECT_EQ(files.files["backup/History"], Ann + Bob + Ann);
        EXPECT_EQ(copySummary(History::Primary, second),
            "History: 0 records copied, 3 already there, 1 damaged line left out.");
    }

    // Given a target that holds one of two equal records, we should add the
    // other one only: never a third.
    TEST_F(HistoryCopyTest, CountsEqualRecordsOneForOne)
    {
        files.files["office/History"] = Ann + Bob + Ann;
        files.files["backup/History"] = Ann;
        const CopyCounts counts = copy();
        EXPECT_EQ(counts.copied, 2u);
        EXPECT_EQ(counts.present, 1u);
        EXPECT_EQ(files.files["backup/History"], Ann + Bob + Ann);
    }

    // Given a target that cannot be written, we should say so and store nothing.
    TEST_F(HistoryCopyTest, TargetThatCannotBeWrittenStoresNothing)
    {
        files.files["office/History"] = Ann + Bob;
        files.failing.push_back("backup/History");
        const CopyCounts counts = copy();
        EXPECT_FALSE(outcome);
        EXPECT_EQ(counts.copied, 0u);
        EXPECT_EQ(files.files.count("backup/History"), 0u);
    }

} // namespace
} // namespace tav::test
