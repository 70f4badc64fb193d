#include "operational/OperationalRating.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

    struct RatingCase {
        const char* name;
        OperationalAnswers answers; // E1 ... E9, E0
        int total;
        int rating;
    };

    void PrintTo(const RatingCase& c, std::ostream* os)
    {
        *os << c.name;
    }

    class OperationalRatingTest : public testing::TestWithParam<RatingCase> { };

    // Given a sheet, the reversed questions count 6 - answer and the total falls
    // into the rating band with the thresholds 44, 35, 27 and 19.
    TEST_P(OperationalRatingTest, SheetGivesTotalAndRating)
    {
        const RatingCase& c = GetParam();
        EXPECT_EQ(operationalTotal(c.answers), c.total);
        EXPECT_EQ(operationalRating(c.answers), c.rating);
    }

    INSTANTIATE_TEST_SUITE_P(Sheets, OperationalRatingTest,
        testing::Values(RatingCase {"AllOnes", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 34, 3},
            RatingCase {"AllFives", {5, 5, 5, 5, 5, 5, 5, 5, 5, 5}, 26, 2},
            RatingCase {"Highest", {1, 1, 5, 5, 5, 1, 1, 5, 1, 1}, 50, 5},
            RatingCase {"Lowest", {5, 5, 1, 1, 1, 5, 5, 1, 5, 5}, 10, 1},
            RatingCase {"Total44", {1, 1, 1, 3, 5, 1, 1, 5, 1, 1}, 44, 5},
            RatingCase {"Total43", {1, 1, 1, 2, 5, 1, 1, 5, 1, 1}, 43, 4},
            RatingCase {"Total35", {1, 1, 2, 1, 1, 1, 1, 1, 1, 1}, 35, 4},
            RatingCase {"Total27", {4, 5, 5, 5, 5, 5, 5, 5, 5, 5}, 27, 3},
            RatingCase {"Total19", {5, 5, 5, 5, 2, 5, 5, 1, 5, 5}, 19, 2},
            RatingCase {"Total18", {5, 5, 5, 5, 1, 5, 5, 1, 5, 5}, 18, 1},
            // An empty box counts 0 straight and 6 reversed.
            RatingCase {"AllEmpty", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 36, 4}),
        [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tav
