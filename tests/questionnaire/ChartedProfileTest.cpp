#include "questionnaire/ChartedProfile.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

    // A chart's rows in short: per row the side ("<" left, ">" right, "-"
    // none) and the length, then any marked letter with "g" or "s".
    std::string rowsOf(const ChartProfile& profile)
    {
        std::string out;
        for (std::size_t i = 0; i < ChartRows; ++i) {
            const ChartRow& row = profile.rows[i];
            if (i > 0)
                out += ' ';
            out += row.side == ChartSide::Left ? '<' : row.side == ChartSide::Right ? '>' : '-';
            out += std::to_string(row.length);
            for (auto [letter, mark] :
                {std::pair {LeftLetters[i], row.leftMark}, std::pair {RightLetters[i], row.rightMark}})
                if (mark != ChartMark::None)
                    out += std::string {'[', letter, mark == ChartMark::Greatest ? 'g' : 's', ']'};
        }
        return out;
    }

    struct ChartCase {
        const char* name;
        std::vector<ChartedProfile> profiles;
        std::vector<std::string> rows; // one per profile
        std::string description;
    };

    void PrintTo(const ChartCase& c, std::ostream* os)
    {
        *os << c.name;
    }

    class ChartedProfileTest : public testing::TestWithParam<ChartCase> { };

    // Given profiles as the evaluations store them, the chart should draw
    // each pair's bar towards its letter as long as its strength, mark the
    // characteristics on their letters, and say the same in its description.
    TEST_P(ChartedProfileTest, BarsRunToTheLetterAndTheDescriptionSaysTheSame)
    {
        const ChartCase& c = GetParam();
        const ProfileChart chart = profileChart(c.profiles);
        ASSERT_EQ(chart.profiles.size(), c.rows.size());
        for (std::size_t p = 0; p < c.rows.size(); ++p)
            EXPECT_EQ(rowsOf(chart.profiles[p]), c.rows[p]) << "profile " << p;
        EXPECT_EQ(chartDescription(chart), c.description);
    }

    INSTANTIATE_TEST_SUITE_P(Profiles, ChartedProfileTest,
        testing::Values(ChartCase {"Mixed", {{"", {"C3L2I3P2", "C", 0, "I"}}}, {"<3[Cg] <2 >3[Is] <2"},
                            "C 3, L 2, I 3, P 2; greatest C, secondary I"},
            // The one-sided correction turned E into a weak I.
            ChartCase {"AllLeftCorrected", {{"", {"C4L4I1P3", "L", 0, "I"}}}, {"<4 <4[Lg] >1[Is] <3"},
                "C 4, L 4, I 1, P 3; greatest L, secondary I"},
            ChartCase {"StarStrengthDrawsNoBar", {{"", {"C3L*I3P2", "C", 0, "I"}}}, {"<3[Cg] <0 >3[Is] <2"},
                "C 3, L *, I 3, P 2; greatest C, secondary I"},
            ChartCase {"NoGreatest", {{"", {"C1S2I2U2", "", 0, "I"}}}, {"<1 >2 >2[Is] >2"},
                "C 1, S 2, I 2, U 2; secondary I"},
            // A damaged code: a letter of neither side, a digit past the scale,
            // a code cut short.
            ChartCase {"DamagedCode", {{"", {"X3L9I", "C", 0, "Q"}}}, {"-0[Cg] <4 >0 -0"},
                "C-G none, L 4, I *, P-U none; greatest C, secondary Q"},
            ChartCase {"TwoProfilesOverlaid",
                {{"Self", {"C3L2E4U1", "E", 0, "U"}}, {"As others see you", {"C3L2I3P2", "C", 0, "I"}}},
                {"<3 <2 <4[Eg] >1[Us]", "<3[Cg] <2 >3[Is] <2"},
                "Self: C 3, L 2, E 4, U 1; greatest E, secondary U. "
                "As others see you: C 3, L 2, I 3, P 2; greatest C, secondary I"}),
        [](const testing::TestParamInfo<ChartCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tav
