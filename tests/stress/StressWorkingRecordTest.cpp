/*
 * Tests the two-line text form of the stress working record. `of` builds it from a history record,
 * a stress profile and a date; `encode` writes it and `read` parses it back. `read` tolerates a
 * cut-short file, while `readWhole` reports whether the file is complete.
 */
#include "stress/StressWorkingRecord.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

    const HistoryRecord JohnDoe {
        "123456789", {"C3L2E4U1", "E", 4, "U", 1, 3, 2}, "01-02-2002", "JOHN DOE", "CLERK"};
    const Profile UnderStress {"C3S2E4U2", "E", 4, "U", 2, 3, 1};

    TEST(StressWorkingRecordTest, TwoLinesByteForByte)
    {
        // The second line, 3,2,3,1, holds primary decision and stamina, then stress decision and
        // stamina. The job and the letter strengths (4, 1, 2) are not written.
        StressWorkingRecord record = StressWorkingRecord::of(JohnDoe, UnderStress, "03-15-2002");
        EXPECT_EQ(record.encode(),
            "\"123456789\",\"C3L2E4U1\",\"E\",\"U\",\"C3S2E4U2\",\"E\",\"U\",\"03-15-2002\","
            "\"JOHN DOE\"\r\n3,2,3,1\r\n");
        EXPECT_EQ(StressWorkingRecord::read(record.encode()), record);
    }

    // Given profiles with strengths and an empty letter, the record should keep
    // the letters (empty as two quotes) but no strengths.
    TEST(StressWorkingRecordTest, KeepsLettersNotStrengths)
    {
        // The strengths 2 and 2 go in, but after encode and read both profiles come back with
        // strengths 0.
        const Profile noGreatest {"C1S2I2U2", "", 0, "I", 2, 3, 2};
        StressWorkingRecord record
            = StressWorkingRecord::read(StressWorkingRecord::of(JohnDoe, noGreatest, "03-15-2002").encode());
        EXPECT_EQ(record.primary, (Profile {"C3L2E4U1", "E", 0, "U", 0, 3, 2}));
        EXPECT_EQ(record.stress, (Profile {"C1S2I2U2", "", 0, "I", 0, 3, 2}));
        EXPECT_NE(record.encode().find(",\"C1S2I2U2\",\"\",\"I\","), std::string::npos);
    }

    TEST(StressWorkingRecordTest, ShortFileReadsAsFarAsItGoes)
    {
        // Only three fields are present, so every later text field reads empty and every number 0.
        StressWorkingRecord record = StressWorkingRecord::read("\"123456789\",\"C3L2E4U1\",\"E\"");
        EXPECT_EQ(record.PersonId, "123456789");
        EXPECT_EQ(record.primary.GreatestLetter, "E");
        EXPECT_EQ(record.primary.SecondaryLetter, "");
        EXPECT_EQ(record.stress.ClepCode, "");
        EXPECT_EQ(record.primary.DecisionMethod, 0);
        EXPECT_EQ(StressWorkingRecord::read(""), StressWorkingRecord {});

        const std::string whole = StressWorkingRecord::of(JohnDoe, UnderStress, "03-15-2002").encode();
        EXPECT_TRUE(StressWorkingRecord::readWhole(whole));
        // Cutting at the last comma drops only the final stamina, which is still enough for
        // `readWhole` to refuse the record.
        EXPECT_FALSE(StressWorkingRecord::readWhole(whole.substr(0, whole.rfind(','))));
        EXPECT_FALSE(StressWorkingRecord::readWhole(""));
    }

} // namespace
} // namespace tav
