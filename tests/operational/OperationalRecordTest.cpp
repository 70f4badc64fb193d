#include "operational/OperationalRecord.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

    TEST(OperationalRecordTest, IndividualRecordByteForByte)
    {
        OperationalRecord record {4, "123456789", "JOHN DOE", "I"};
        EXPECT_EQ(record.encode(), "4,\"123456789\",\"JOHN DOE\",\"I\"\r\n");
        EXPECT_EQ(OperationalRecord::read(record.encode()), record);
    }

    TEST(OperationalRecordTest, JobWithEmptyIdentifierAndCommaReadsBackWhole)
    {
        OperationalRecord record {2, "", "WAREHOUSE LEAD, NIGHTS", "J"};
        EXPECT_EQ(record.encode(), "2,\"\",\"WAREHOUSE LEAD, NIGHTS\",\"J\"\r\n");
        EXPECT_EQ(OperationalRecord::read(record.encode()), record);
    }

    TEST(OperationalRecordTest, ReadingStopsWhereTheFileEnds)
    {
        // Given a line cut short inside the name, the fields read so far are kept
        // and the rest stay empty.
        EXPECT_EQ(
            OperationalRecord::read("3,\"123456789\",\"JOHN"), (OperationalRecord {3, "123456789", "", ""}));
        EXPECT_EQ(OperationalRecord::read(""), OperationalRecord {});
    }

} // namespace
} // namespace tav
