#include "platform/Counts.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

    // Given counts around each group boundary, we should set every third
    // digit from the right apart, and name one or many.
    TEST(CountsTest, GroupsThousandsAndNamesOneOrMany)
    {
        const std::pair<std::size_t, const char*> cases[]
            = {{0, "0 records"}, {1, "1 record"}, {999, "999 records"}, {1000, "1,000 records"},
                {122769, "122,769 records"}, {1234567, "1,234,567 records"}};
        for (const auto& [n, text] : cases)
            EXPECT_EQ(counted(n, "record"), text) << n;
        EXPECT_EQ(counted(2, "damaged line", "damaged lines"), "2 damaged lines");
    }

} // namespace
} // namespace tav
