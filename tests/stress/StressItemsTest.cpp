#include "stress/StressItems.h"
#include "questionnaire/Scoring.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

namespace tav::test {
namespace {

    // A bare form holding the stress answer grid.
    class StressSheet : public Form {
    public:
        explicit StressSheet(Program& program)
            : Form(program, "StressSheet", "")
            , grid(*this, StressItemTable, [] {})
        {
        }
        AnswerGrid grid;
    };

    struct RatingCase {
        const char* name;
        const char* ratings; // by item, 1 to 40; a blank is an empty box
        ScoreVerdict verdict;
        const char* code;
        const char* greatest;
        const char* secondary;
        int decision;
        int stamina;
    };

    class StressRatingsTest : public testing::TestWithParam<RatingCase> { };

    // Given ratings typed by item number, the grid and the primary scoring should
    // give the stress profile; empty boxes count 0 and are allowed.
    TEST_P(StressRatingsTest, ScoreLikePrimaryAnswers)
    {
        const RatingCase& c = GetParam();
        ASSERT_EQ(std::string(c.ratings).size(), 40u);
        TestProgram t;
        StressSheet sheet(t.program);
        for (int item = 0; item < AnswerGrid::Items; ++item)
            if (c.ratings[item] != ' ')
                sheet.grid.box(item).setText(std::string(1, c.ratings[item]));
        ScoringResult result = scoreAnswers(sheet.grid.answers());
        ASSERT_EQ(result.verdict, c.verdict);
        if (c.verdict == ScoreVerdict::Tampering)
            return;
        EXPECT_EQ(result.score.profile.ClepCode, c.code);
        EXPECT_EQ(result.score.profile.GreatestLetter, c.greatest);
        EXPECT_EQ(result.score.profile.SecondaryLetter, c.secondary);
        EXPECT_EQ(result.score.profile.DecisionMethod, c.decision);
        EXPECT_EQ(result.score.profile.StaminaLevel, c.stamina);
    }

    INSTANTIATE_TEST_SUITE_P(Sheets, StressRatingsTest,
        testing::Values(RatingCase {"AllEmpty", "                                        ",
                            ScoreVerdict::Scored, "G1L1E1P1", "L", "G", 2, 1},
            // Items 1 to 25 hold G 4, L 3, P 3, U 3, C 3, S 4, E 3 and I 2 threes.
            RatingCase {"TwentyFiveThreesPass", "3333333333333333333333333               ",
                ScoreVerdict::Scored, "G1S1E1P1", "E", "G", 2, 1},
            RatingCase {"TwentySixThreesAreTampering", "33333333333333333333333333              ",
                ScoreVerdict::Tampering, "", "", "", 0, 0},
            // Only the five C items rated: all letters left, L (first of the smallest)
            // is corrected away.
            RatingCase {"CItemsOnly", "      5          5  5         5  5      ", ScoreVerdict::Scored,
                "C4S1E1P1", "C", "S", 4, 1}),
        [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tav::test
