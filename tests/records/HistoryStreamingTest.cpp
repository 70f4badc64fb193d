#include "platform/LineBlocks.h"
#include "records/HistoryRecord.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

    const Profile Code {"C3L2I3P2", "C", 3, "I", 3, 4, 2};

    // Given a history read a block at a time, we should find exactly what the
    // whole file holds, whatever the block size: records split between blocks
    // are joined, a damaged line is skipped and counted, a last line without a
    // line end is read, and a record that holds an identifier in its name or
    // job title is not taken for that person's.
    TEST(HistoryStreamingTest, EveryBlockSizeReadsTheSameRecords)
    {
        const HistoryRecord namesakeBefore {"111111111", Code, "01-01-2002", "MR 222222222", "CLERK"};
        const HistoryRecord first {"222222222", Code, "01-02-2002", "FIRST", "CLERK"};
        // Written by hand: the identifier without its quotes still reads.
        const HistoryRecord bare {"333333333", Code, "01-03-2002", "BARE", "NURSE"};
        const HistoryRecord last {"222222222", Code, "01-04-2002", "LAST", "NURSE"};
        const HistoryRecord namesakeAfter {"444444444", Code, "01-05-2002", "MRS SMITH", "222222222"};
        std::string bareLine = bare.encode();
        bareLine.erase(10, 1).erase(0, 1);
        std::string lastLine = namesakeAfter.encode();
        lastLine.resize(lastLine.size() - 2);
        test::MemoryFiles files;
        files.files["History"] = namesakeBefore.encode() + first.encode() + "\"222222222\",\"C3L2\r\n"
            + bareLine + "\r\n" + last.encode() + lastLine;

        for (std::size_t blockSize : {std::size_t {1}, std::size_t {7}, std::size_t {64}, std::size_t {100},
                 FileBlocks::DefaultBlockSize}) {
            SCOPED_TRACE(blockSize);
            FileBlocks history(files.openReader("History"), blockSize);
            std::vector<HistoryRecord> listed;
            EXPECT_EQ(
                forEachHistoryRecord(history, [&](const HistoryRecord& r) { listed.push_back(r); }), 1u);
            EXPECT_EQ(listed, (std::vector {namesakeBefore, first, bare, last, namesakeAfter}));

            const std::pair<const char*, std::optional<HistoryRecord>> lastOf[]
                = {{"222222222", last}, {"333333333", bare}, {"444444444", namesakeAfter},
                    {"111111111", namesakeBefore}, {"C3L2I3P2", std::nullopt}, {"55555555", std::nullopt}};
            for (const auto& [id, found] : lastOf) {
                SCOPED_TRACE(id);
                FileBlocks lookup(files.openReader("History"), blockSize);
                EXPECT_EQ(lastRecordOf(lookup, id), found);
            }
            FileBlocks lookup(files.openReader("History"), blockSize);
            EXPECT_EQ(firstRecordOf(lookup, "222222222"), first);
        }
    }

    TEST(HistoryStreamingTest, LineTooLongForARecordIsSkippedWithoutBeingHeld)
    {
        const HistoryRecord before {"111111111", Code, "01-01-2002", "BEFORE", "CLERK"};
        const HistoryRecord after {"222222222", Code, "01-02-2002", "AFTER", "CLERK"};
        test::MemoryFiles files;
        files.files["History"] = before.encode() + "\"222222222\","
            + std::string(FileBlocks::MaxLineLength * 2, 'x') + "\r\n" + after.encode();
        FileBlocks history(files.openReader("History"), 4096);
        std::vector<std::string> ids;
        EXPECT_EQ(
            forEachHistoryRecord(history, [&](const HistoryRecord& r) { ids.push_back(r.PersonId); }), 1u);
        EXPECT_EQ(ids, (std::vector<std::string> {"111111111", "222222222"}));
        FileBlocks lookup(files.openReader("History"), 4096);
        EXPECT_EQ(lastRecordOf(lookup, "222222222"), after);
    }

} // namespace
} // namespace tav
