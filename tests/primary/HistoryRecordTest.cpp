/*
 * Checks the text form of history and working records: quoted text fields and bare numbers
 * separated by commas, with each record ending in CRLF. Reading is checked through RecordReader
 * and the lookups built on it. forEachHistoryRecord visits every whole record, lastRecordOf and
 * firstRecordOf pick the latest or earliest match for an exact identifier, and a record cut short
 * stops the reading. A final test covers RecordLine's number formatting and leadingNumber.
 */
#include "primary/HistoryRecord.h"
#include "platform/RecordCodec.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

    // A profile whose fields are, in order, a code, a letter, a number, a letter and three
    // numbers, shared by most tests.
    const Profile JohnDoe {"C3L2I3P2", "C", 3, "I", 3, 4, 2};

    TEST(HistoryRecordTest, ExampleRecordByteForByte)
    {
        HistoryRecord record {"123456789", JohnDoe, "03-15-2002", "JOHN DOE", "CLERK"};
        EXPECT_EQ(record.encode(),
            "\"123456789\",\"C3L2I3P2\",\"C\",3,\"I\",3,4,2,\"03-15-2002\",\"JOHN DOE\",\"CLERK\"\r\n");
        // Its fields are ordered name, identifier, job, profile.
        WorkingRecord working {"JOHN DOE", "123456789", "CLERK", JohnDoe};
        EXPECT_EQ(
            working.encode(), "\"JOHN DOE\",\"123456789\",\"C3L2I3P2\",\"CLERK\",\"C\",\"I\",3,3,4,2\r\n");
        // The working record reads back equal to the one encoded.
        EXPECT_EQ(WorkingRecord::read(working.encode()), working);
    }

    TEST(HistoryRecordTest, EmptyLetterAndCommaInNameReadBackWhole)
    {
        HistoryRecord record {
            "987654321", {"C1S2I2U2", "", 0, "I", 2, 3, 2}, "12-01-2026", "DOE, JANE", "CLERK, SENIOR"};
        const std::string line = record.encode();
        // An empty letter is written as "" and its number as a bare 0.
        EXPECT_NE(line.find(",\"\",0,"), std::string::npos);
        RecordReader reader(line);
        // Commas inside quoted names stay in the name when read back.
        EXPECT_EQ(HistoryRecord::read(reader), record);
        // A second read past the only record yields nothing.
        EXPECT_FALSE(HistoryRecord::read(reader));
    }

    TEST(HistoryRecordTest, LineEndsAndCommasAlikeSeparateFields)
    {
        // Given a record spread over three lines, as groups, it reads as one record.
        RecordReader reader("\"123456789\",\"C3L2I3P2\"\r\n\"C\",3,\"I\",3\n 4 , 2,\"03-15-2002\",\"JOHN "
                            "DOE\",\"CLERK\"\r\n");
        auto record = HistoryRecord::read(reader);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->profile, JohnDoe);
        EXPECT_EQ(record->JobTitle, "CLERK");
    }

    TEST(HistoryRecordTest, RecordCutShortEndsTheReading)
    {
        const std::string whole = HistoryRecord {"111111111", JohnDoe, "03-15-2002", "A", "B"}.encode();
        std::vector<std::string> ids;
        forEachHistoryRecord(whole + "\"222222222\",\"C3L2I3P2\",\"C\",3,\"I\",3,4",
            [&](const HistoryRecord& r) { ids.push_back(r.PersonId); });
        // The second record stops after 4, one field short, so it is dropped rather than reported
        // half read.
        EXPECT_EQ(ids, std::vector<std::string> {"111111111"});
        // Even the matching identifier is not found when its record is cut short.
        EXPECT_FALSE(lastRecordOf(whole + "\"222222222\",\"C3", "222222222"));
    }

    TEST(HistoryRecordTest, LastMatchWins)
    {
        std::string history = HistoryRecord {"111111111", JohnDoe, "01-01-2002", "FIRST", "X"}.encode()
            + HistoryRecord {"222222222", JohnDoe, "01-02-2002", "OTHER", "X"}.encode()
            + HistoryRecord {"111111111", JohnDoe, "01-03-2002", "SECOND", "Y"}.encode();
        auto found = lastRecordOf(history, "111111111");
        ASSERT_TRUE(found);
        EXPECT_EQ(found->PersonName, "SECOND");
        // Matching is exact: the eight-digit "11111111" matches nothing.
        EXPECT_FALSE(lastRecordOf(history, "11111111"));
    }

    TEST(HistoryRecordTest, FirstMatchIsTheEarliestRecord)
    {
        // Given a person stored twice and a record cut short after them, the
        // first-match lookup takes the earliest record and never reads the tail.
        std::string history = HistoryRecord {"111111111", JohnDoe, "01-01-2002", "FIRST", "X"}.encode()
            + HistoryRecord {"222222222", JohnDoe, "01-02-2002", "OTHER", "X"}.encode()
            + HistoryRecord {"111111111", JohnDoe, "01-03-2002", "SECOND", "Y"}.encode()
            + "\"111111111\",\"C3";
        auto first = firstRecordOf(history, "111111111");
        ASSERT_TRUE(first);
        EXPECT_EQ(first->PersonName, "FIRST");
        EXPECT_EQ(first->EvaluationDate, "01-01-2002");
        EXPECT_EQ(lastRecordOf(history, "111111111")->PersonName, "SECOND");
        EXPECT_FALSE(firstRecordOf(history, "11111111"));
        // An empty history yields no match.
        EXPECT_FALSE(firstRecordOf("", "111111111"));
    }

    TEST(HistoryRecordTest, BlankLineBetweenRecordsIsSkipped)
    {
        // Given a history file with a blank line between two records (an editor
        // leaves one easily), every record after it should still read whole.
        const HistoryRecord first {"111111111", JohnDoe, "01-01-2002", "FIRST", "X"};
        const HistoryRecord second {
            "222222222", {"C1S2I2U2", "", 0, "I", 2, 3, 2}, "01-02-2002", "OTHER", "Y"};
        const HistoryRecord third {"333333333", JohnDoe, "01-03-2002", "THIRD", "Z"};
        // A blank line is checked as CRLF, a bare LF, and spaces followed by CRLF.
        for (const char* blank : {"\r\n", "\n", "  \r\n"}) {
            SCOPED_TRACE(testing::PrintToString(blank));
            const std::string history = first.encode() + blank + second.encode() + third.encode();
            // Compared as lines, so that a shifted field shows where it went.
            std::vector<std::string> lines;
            forEachHistoryRecord(history, [&](const HistoryRecord& r) { lines.push_back(r.encode()); });
            EXPECT_EQ(lines, (std::vector<std::string> {first.encode(), second.encode(), third.encode()}));
            auto found = lastRecordOf(history, "333333333");
            ASSERT_TRUE(found);
            EXPECT_EQ(found->encode(), third.encode());
        }
    }

    TEST(RecordCodecTest, NumbersInShortestForm)
    {
        // Whole numbers print without a decimal point and 2.5 as written; text is quoted and the
        // line ends in CRLF.
        EXPECT_EQ(RecordLine().number(3L).number(-2L).number(2.5).text("a").finish(), "3,-2,2.5,\"a\"\r\n");
        // leadingNumber skips leading spaces and stops at the first non-digit; with no digits it
        // gives 0.
        EXPECT_EQ(leadingNumber(" 12abc"), 12);
        EXPECT_EQ(leadingNumber("x"), 0);
    }

} // namespace
} // namespace tav
