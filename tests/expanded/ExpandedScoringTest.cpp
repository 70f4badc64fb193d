#include "expanded/ExpandedScoring.h"
#include "expanded/ExpandedItems.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

namespace tav::test {
namespace {

    // Given answers typed in item order into the grid the form uses, the sheet
    // should reach the letters the item table gives and score as the worked example.
    TEST(ExpandedItemsTest, AnswersTypedByItemScoreTheWorkedExample)
    {
        TestProgram t;
        Form sheetForm(t.program, "ExpandedEval", "");
        AnswerGrid grid(sheetForm, ExpandedItems, [] {});
        // C 5,4,4,5,4; G 2,1,2,1,2; L 3,3,4,2,3; S 3,2,3,2,2; E 1,2,1,2,1; I 4,4,5,3,4; P 3,3,3,4,3;
        // U 2,1,3,1,2, in item order E1 S1 I1 C1 S2 U1 E2 P1 L1 E3 G1 I2 L2 C2 S3 P2 G2 S4 P3 C3 C4 U2 S5 E4
        // G3 P4 I3 L3 I4 E5 G4 U3 L4 U4 G5 P5 C5 U5 L5 I5.
        const std::string items = "1345222331243433123451222454311321234234";
        for (int item = 0; item < AnswerGrid::Items; ++item)
            grid.box(item).setText(items.substr(static_cast<std::size_t>(item), 1));

        const ExpandedScoring scored = scoreExpanded(grid.answers());
        ASSERT_EQ(scored.verdict, ScoreVerdict::Scored);
        EXPECT_EQ(scored.adjusted, (std::array<int, LetterCount> {21, 5, 13, 10, 5, 20, 15, 6}));
        EXPECT_EQ(scored.result, (ExpandedResult {"C*L*I*P*", "C", "I"}));
    }

    struct ExpandedCase {
        const char* name;
        AnswerSheet answers; // C, G, L, S, E, I, P, U
        ScoreVerdict verdict;
        ExpandedResult result;
    };

    void PrintTo(const ExpandedCase& c, std::ostream* os)
    {
        *os << c.name;
    }

    std::array<int, 5> all(int value)
    {
        return {value, value, value, value, value};
    }

    class ExpandedScoringTest : public testing::TestWithParam<ExpandedCase> { };

    // Given a sheet, the expanded scoring should keep the primary letters and
    // characteristics, never a strength digit, and refuse the same tampered sheets.
    TEST_P(ExpandedScoringTest, ScoresLikeThePrimarySheetWithoutDigits)
    {
        const ExpandedCase& c = GetParam();
        const ExpandedScoring scored = scoreExpanded(c.answers);
        EXPECT_EQ(scored.verdict, c.verdict);
        EXPECT_EQ(scored.result, c.result);
        for (std::size_t digit = 1; digit < 8; digit += 2)
            EXPECT_EQ(scored.result.ExpandedCode[digit], '*');
    }

    INSTANTIATE_TEST_SUITE_P(Sheets, ExpandedScoringTest,
        testing::Values(ExpandedCase {"AllLeftCorrected",
                            {all(5), all(1), all(5), all(1), all(4), all(2), all(4), all(2)},
                            ScoreVerdict::Scored, {"C*L*I*P*", "L", "I"}},
            ExpandedCase {"AllRightNoGreatest",
                {{{3, 2, 4, 1, 1}, {3, 5, 1, 2, 1}, {4, 4, 4, 2, 2}, {2, 4, 4, 5, 2}, {5, 1, 3, 3, 3},
                    {5, 3, 3, 3, 3}, {2, 4, 2, 2, 2}, {2, 2, 3, 5, 2}}},
                ScoreVerdict::Scored, {"C*S*I*U*", "", "I"}},
            // 25 answers "3" and 15 answers "5" pass; one more "3" is tampering.
            ExpandedCase {"TwentyFiveThrees",
                {all(3), all(3), all(3), all(3), all(3), all(5), all(5), all(5)}, ScoreVerdict::Scored,
                {"C*L*I*P*", "P", "I"}},
            ExpandedCase {"TwentySixThrees",
                {all(3), all(3), all(3), all(3), all(3), {3, 5, 5, 5, 5}, all(5), all(5)},
                ScoreVerdict::Tampering, {}}),
        [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tav::test
