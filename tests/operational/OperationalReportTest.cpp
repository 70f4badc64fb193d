#include "operational/OperationalReport.h"

#include <gtest/gtest.h>

namespace tav::test {
namespace {

    struct KeyCase {
        const char* name;
        long rating;
        const char* kind;
        std::vector<std::string> keys;
    };

    void PrintTo(const KeyCase& c, std::ostream* os)
    {
        *os << c.name;
    }

    class OperationalKeyTest : public testing::TestWithParam<KeyCase> { };

    // Given a working file's rating and kind, the page should print exactly these sections.
    TEST_P(OperationalKeyTest, PicksTheSections)
    {
        const KeyCase& c = GetParam();
        EXPECT_EQ(operationalReportKeys({c.rating, "123456789", "JOHN DOE", c.kind}), c.keys);
    }

    INSTANTIATE_TEST_SUITE_P(Records, OperationalKeyTest,
        testing::Values(KeyCase {"Individual5", 5, "I", {"~200", "~201", "~203"}},
            KeyCase {"Job4", 4, "J", {"~200", "~202", "~204"}},
            KeyCase {"Individual3", 3, "I", {"~200", "~201", "~205"}},
            KeyCase {"Job2", 2, "J", {"~200", "~202", "~206"}},
            KeyCase {"Individual1", 1, "I", {"~200", "~201", "~207"}},
            // Anything but "I" is a job evaluation.
            KeyCase {"LowerCaseKindIsJob", 3, "i", {"~200", "~202", "~205"}},
            // An empty working file: no rating section.
            KeyCase {"EmptyFile", 0, "", {"~200", "~202"}},
            KeyCase {"RatingOutOfRange", 6, "I", {"~200", "~201"}}),
        [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tav::test
