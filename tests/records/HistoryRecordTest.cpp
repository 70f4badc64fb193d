/*
 * Checks how history lines and working records are encoded and read back, and how history scans
 * treat damaged input. A HistoryRecord becomes one line of eleven comma-separated fields, with
 * texts in quotes, numbers bare and a CR LF at the end. A WorkingRecord writes the same data in
 * its own field order. forEachHistoryRecord, firstRecordOf and lastRecordOf skip any line that is
 * not exactly one whole record, and they match identifiers exactly.
 */
#include "records/HistoryRecord.h"
#include "codec/RecordCodec.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

    // Most records below reuse this profile; its seven values appear in a history line in this
    // same order, right after the identifier.
    const Profile JohnDoe {"C3L2I3P2", "C", 3, "I", 3, 4, 2};

    TEST(HistoryRecordTest, ExampleRecordByteForByte)
    {
        HistoryRecord record {"123456789", JohnDoe, "03-15-2002", "JOHN DOE", "CLERK"};
        // The identifier comes first, then the profile, date, name and job title; the code and
        // both letters are quoted, and the four numbers are not.
        EXPECT_EQ(record.encode(),
            "\"123456789\",\"C3L2I3P2\",\"C\",3,\"I\",3,4,2,\"03-15-2002\",\"JOHN DOE\",\"CLERK\"\r\n");
        WorkingRecord working {"JOHN DOE", "123456789", "CLERK", JohnDoe};
        // A working record orders its fields as name, identifier, code and job title, then both
        // letters, then the four numbers.
        EXPECT_EQ(
            working.encode(), "\"JOHN DOE\",\"123456789\",\"C3L2I3P2\",\"CLERK\",\"C\",\"I\",3,3,4,2\r\n");
        EXPECT_EQ(WorkingRecord::read(working.encode()), working);
    }

    TEST(HistoryRecordTest, EmptyLetterAndCommaInNameReadBackWhole)
    {
        HistoryRecord record {
            "987654321", {"C1S2I2U2", "", 0, "I", 2, 3, 2}, "12-01-2026", "DOE, JANE", "CLERK, SENIOR"};
        const std::string line = record.encode();
        // An empty letter is still written as a quoted empty field, so the line keeps eleven
        // fields and the 0 after it stays in place.
        EXPECT_NE(line.find(",\"\",0,"), std::string::npos);
        // Quotes keep the commas in the name and job title from splitting fields, so decoding
        // returns the same record.
        EXPECT_EQ(HistoryRecord::decode(line), record);
    }

    // A working record is read as one stream of fields, so CR LF, a bare LF and a comma each end a
    // field, and spaces around a number are ignored.
    TEST(HistoryRecordTest, LineEndsAndCommasAlikeSeparateFieldsOfAWorkingRecord)
    {
        // Given a working record spread over three lines, as groups, it reads as one record.
        auto working = WorkingRecord::read("\"JOHN DOE\",\"123456789\"\r\n\"C3L2I3P2\",\"CLERK\"\n"
                                           "\"C\",\"I\", 3 , 3,4,2\r\n");
        EXPECT_EQ(working, (WorkingRecord {"JOHN DOE", "123456789", "CLERK", JohnDoe}));
    }

    struct DamageCase {
        const char* what;
        std::string line;
    };

    // Given one damaged line among whole records, we should skip that line alone:
    // every record before and after it reads whole, lookups find them, and the
    // damaged line is counted.
    TEST(HistoryRecordTest, DamagedLineIsSkippedAndTheRestReadWhole)
    {
        const HistoryRecord first {"111111111", JohnDoe, "01-01-2002", "FIRST", "X"};
        const HistoryRecord after {"222222222", JohnDoe, "01-02-2002", "AFTER", "Y"};
        const std::string whole = first.encode();
        // Each case breaks the line in its own way: bytes that form no record, a quote never
        // closed, the first 30 characters of a whole line, ten fields, twelve fields, or a whole
        // record split by a line end so that each half is short.
        const DamageCase cases[] = {
            {"garbage", "\x01\xff garbage, more"},
            {"an unclosed quote", "\"333333333\",\"C3L2"},
            {"a record cut short", whole.substr(0, 30)},
            {"too few fields", "\"333333333\",\"C3L2I3P2\",\"C\",3,\"I\",3,4,2,\"01-01-2002\",\"N\""},
            {"one field too many", "\"333333333\",\"C3L2I3P2\",\"C\",3,\"I\",3,4,2,\"D\",\"N\",\"J\",\"K\""},
            {"a record spread over two lines",
                "\"333333333\",\"C3L2I3P2\",\"C\",3,\"I\",3\r\n4,2,\"D\",\"N\",\"J\""},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            // The damaged line has its own line end between two whole records, so only that line
            // can be lost.
            const std::string history = whole + c.line + "\r\n" + after.encode();
            std::vector<std::string> lines;
            forEachHistoryRecord(history, [&](const HistoryRecord& r) { lines.push_back(r.encode()); });
            EXPECT_EQ(lines, (std::vector<std::string> {whole, after.encode()}));
            auto found = lastRecordOf(history, "222222222");
            ASSERT_TRUE(found);
            EXPECT_EQ(*found, after);
            // The damaged line holds identifier 333333333 yet is never returned.
            EXPECT_FALSE(lastRecordOf(history, "333333333"));
            EXPECT_EQ(firstRecordOf(history, "222222222"), after);
        }
    }

    // A final line with no line end that holds only part of a record is dropped, while the whole
    // record before it still reads.
    TEST(HistoryRecordTest, RecordCutShortEndsTheReading)
    {
        const std::string whole = HistoryRecord {"111111111", JohnDoe, "03-15-2002", "A", "B"}.encode();
        std::vector<std::string> ids;
        forEachHistoryRecord(whole + "\"222222222\",\"C3L2I3P2\",\"C\",3,\"I\",3,4",
            [&](const HistoryRecord& r) { ids.push_back(r.PersonId); });
        EXPECT_EQ(ids, std::vector<std::string> {"111111111"});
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
        // Eight of the nine characters match no record.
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
        // lastRecordOf gives the later record from the same text, because the two lookups differ
        // only in which match they keep.
        EXPECT_EQ(lastRecordOf(history, "111111111")->PersonName, "SECOND");
        EXPECT_FALSE(firstRecordOf(history, "11111111"));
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
        // Each blank-line form is tried in turn: CR LF, a bare LF, and spaces before CR LF.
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

    // Given a record whose number lies outside its field's range, we should
    // treat the line as damaged: skipped, never read as a wrapped-around value.
    TEST(HistoryRecordTest, NumberOutOfRangeMakesTheLineInvalid)
    {
        const HistoryRecord good {"111111111", JohnDoe, "01-01-2002", "GOOD", "X"};
        // Each case damages one number: a value too large or too small for any integer, one past
        // the largest signed 64-bit value, 5 and -1 placed where they fall outside the field's
        // range, and nan.
        const char* cases[] = {
            "\"222222222\",\"C3L2I3P2\",\"C\",1e300,\"I\",3,4,2,\"D\",\"N\",\"J\"",
            "\"222222222\",\"C3L2I3P2\",\"C\",3,\"I\",-1e300,4,2,\"D\",\"N\",\"J\"",
            "\"222222222\",\"C3L2I3P2\",\"C\",3,\"I\",3,9223372036854775808,2,\"D\",\"N\",\"J\"",
            "\"222222222\",\"C3L2I3P2\",\"C\",3,\"I\",3,4,5,\"D\",\"N\",\"J\"",
            "\"222222222\",\"C3L2I3P2\",\"C\",-1,\"I\",3,4,2,\"D\",\"N\",\"J\"",
            "\"222222222\",\"C3L2I3P2\",\"C\",3,\"I\",3,nan,2,\"D\",\"N\",\"J\"",
        };
        for (const char* line : cases) {
            SCOPED_TRACE(line);
            const std::string history = std::string(line) + "\r\n" + good.encode();
            EXPECT_FALSE(lastRecordOf(history, "222222222"));
            EXPECT_EQ(lastRecordOf(history, "111111111"), good);
        }
        // leadingNumber gives 0 for a value that does not fit, instead of a clipped or wrapped
        // value.
        EXPECT_EQ(leadingNumber("1e300"), 0);
        EXPECT_EQ(leadingNumber("-1e300"), 0);
    }

    TEST(RecordCodecTest, NumbersInShortestForm)
    {
        // RecordLine writes numbers in their shortest form and texts in quotes, and finish adds CR
        // LF after the last field.
        EXPECT_EQ(RecordLine().number(3L).number(-2L).number(2.5).text("a").finish(), "3,-2,2.5,\"a\"\r\n");
        // Leading spaces are skipped and reading stops at the first non-digit, so " 12abc" gives
        // 12.
        EXPECT_EQ(leadingNumber(" 12abc"), 12);
        EXPECT_EQ(leadingNumber("x"), 0);
    }

} // namespace
} // namespace tav
