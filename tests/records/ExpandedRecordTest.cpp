#include "records/ExpandedRecord.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

    ExpandedRecord expandedRecord(const std::string& id, const std::string& code, const std::string& greatest,
        const std::string& secondary, const std::string& date = "03-15-2002")
    {
        return {id, {code, greatest, secondary}, date, "JOHN DOE"};
    }

    std::string primaryRecord(const std::string& id, const std::string& code, const std::string& name)
    {
        return HistoryRecord {id, {code, "C", 3, "I", 3, 4, 2}, "03-14-2002", name, "CLERK"}.encode();
    }

    // Given an expanded evaluation, its History2 line should be exactly six quoted
    // fields, and read back whole.
    TEST(ExpandedRecordTest, EncodesSixQuotedFieldsAndReadsThemBack)
    {
        const ExpandedRecord record = expandedRecord("123456789", "C*L*I*P*", "C", "I");
        EXPECT_EQ(record.encode(), "\"123456789\",\"C*L*I*P*\",\"C\",\"I\",\"03-15-2002\",\"JOHN DOE\"\r\n");
        EXPECT_EQ(ExpandedRecord::decode(record.encode()), record);

        const ExpandedRecord none = expandedRecord("123456789", "C*S*I*U*", "", "I");
        EXPECT_EQ(none.encode(), "\"123456789\",\"C*S*I*U*\",\"\",\"I\",\"03-15-2002\",\"JOHN DOE\"\r\n");
        EXPECT_EQ(ExpandedRecord::decode(none.encode()), none);
    }

    // Given two records of one person, the reprint should take the later; a line
    // that holds no whole record is passed over, and identifiers match exactly.
    TEST(ExpandedRecordTest, ReprintTakesTheLaterRecordOfThePerson)
    {
        const std::string history2 = expandedRecord("123456789", "C*L*I*P*", "C", "I", "03-01-2002").encode()
            + expandedRecord("987654321", "G*S*E*U*", "E", "G").encode()
            + "\"123456789\",\"G*L*E*U*\",\"L\"\r\n" + // cut short
            expandedRecord("123456789", "G*L*E*P*", "L", "G", "03-10-2002").encode() + "\r\n";
        auto found = lastExpandedRecordOf(history2, "123456789");
        ASSERT_TRUE(found);
        EXPECT_EQ(*found, expandedRecord("123456789", "G*L*E*P*", "L", "G", "03-10-2002"));
        EXPECT_FALSE(lastExpandedRecordOf(history2, "12345678"));
        EXPECT_FALSE(lastExpandedRecordOf("", "123456789"));
    }

    // Given a working record, History.tmp should hold the person and primary
    // profile on one line and the expanded result on a second.
    TEST(ExpandedRecordTest, WorkingRecordWritesTwoLinesAndReadsThemBack)
    {
        ExpandedWorkingRecord working {
            "JOHN DOE", "123456789", "CLERK", {"C3L2I3P2", "C", 3, "I", 3, 0, 0}, {"C*L*E*P*", "C", ""}};
        EXPECT_EQ(working.encode(),
            "\"JOHN DOE\",\"123456789\",\"C3L2I3P2\",\"CLERK\",\"C\",\"I\",3,3\r\n"
            "\"C*L*E*P*\",\"C\",\"\"\r\n");
        EXPECT_EQ(ExpandedWorkingRecord::read(working.encode()), working);
    }

    // Given a working record cut after its first line, the fields that are missing
    // should keep the values they held.
    TEST(ExpandedRecordTest, ShortWorkingRecordKeepsTheHeldValues)
    {
        ExpandedWorkingRecord held;
        held.expanded = {"G*S*E*U*", "E", "U"};
        held.PersonName = "EARLIER";
        const std::string firstLine = "\"JOHN DOE\",\"123456789\",\"C3L2I3P2\",\"CLERK\",\"C\",\"I\",3,3\r\n";
        auto read = ExpandedWorkingRecord::read(firstLine, held);
        EXPECT_EQ(read.PersonName, "JOHN DOE");
        EXPECT_EQ(read.profile.SecondaryStrength, 3);
        EXPECT_EQ(read.expanded, held.expanded);
        EXPECT_EQ(ExpandedWorkingRecord::read("", held), held);
    }

    // Given both histories, the hand-over should join the latest primary record
    // and the latest expanded record of the person, comparing 9 characters.
    TEST(ExpandedRecordTest, AssemblyJoinsTheLatestRecordsOfBothHistories)
    {
        const std::string history = primaryRecord("123456789", "G1L1E1P1", "OLD NAME")
            + primaryRecord("111111111", "C2S2E2U2", "SOMEONE ELSE")
            + primaryRecord("123456789XYZ", "C3L2I3P2", "JOHN DOE");
        const std::string history2 = expandedRecord("123456789", "C*L*I*P*", "C", "I").encode()
            + expandedRecord("123456789", "G*L*E*P*", "L", "G").encode()
            + expandedRecord("111111111", "C*S*E*U*", "E", "S").encode();

        ExpandedAssembly a = assembleExpandedWorkingRecord(history, history2, "123456789");
        ASSERT_TRUE(a.person);
        EXPECT_EQ(a.person->PersonName, "JOHN DOE");
        ASSERT_TRUE(a.working);
        const ExpandedWorkingRecord expected {
            "JOHN DOE", "123456789", "CLERK", {"C3L2I3P2", "C", 3, "I", 3, 0, 0}, {"G*L*E*P*", "L", "G"}};
        EXPECT_EQ(*a.working, expected);
    }

    // Given a person missing from either history, the hand-over should find no
    // working record, and say whether the primary one was there.
    TEST(ExpandedRecordTest, AssemblyNeedsThePersonInBothHistories)
    {
        const std::string history = primaryRecord("123456789", "C3L2I3P2", "JOHN DOE");
        const std::string history2 = expandedRecord("123456789", "C*L*I*P*", "C", "I").encode();

        ExpandedAssembly notPrimary = assembleExpandedWorkingRecord("", history2, "123456789");
        EXPECT_FALSE(notPrimary.person);
        EXPECT_FALSE(notPrimary.working);

        ExpandedAssembly notExpanded = assembleExpandedWorkingRecord(history, "", "123456789");
        ASSERT_TRUE(notExpanded.person);
        EXPECT_EQ(notExpanded.person->PersonName, "JOHN DOE");
        EXPECT_FALSE(notExpanded.working);

        EXPECT_FALSE(assembleExpandedWorkingRecord(history, history2, "12345678").person);
    }

} // namespace
} // namespace tav
