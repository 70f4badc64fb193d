#include "questionnaire/Scoring.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

    struct ScoringCase {
        const char* name;
        AnswerSheet answers; // C, G, L, S, E, I, P, U
        const char* code;
        const char* greatest;
        int greatestStrength;
        const char* secondary;
        int secondaryStrength;
        int decision;
        int stamina;
    };

    void PrintTo(const ScoringCase& c, std::ostream* os)
    {
        *os << c.name;
    }

    AnswerSheet sheet(std::array<int, 5> c, std::array<int, 5> g, std::array<int, 5> l, std::array<int, 5> s,
        std::array<int, 5> e, std::array<int, 5> i, std::array<int, 5> p, std::array<int, 5> u)
    {
        return {c, g, l, s, e, i, p, u};
    }

    std::array<int, 5> all(int value)
    {
        return {value, value, value, value, value};
    }

    class ScoringTest : public testing::TestWithParam<ScoringCase> { };

    // Given a worked answer sheet, scoring should give exactly its profile.
    TEST_P(ScoringTest, WorkedExample)
    {
        const ScoringCase& c = GetParam();
        ScoringResult result = scoreAnswers(c.answers);
        ASSERT_EQ(result.verdict, ScoreVerdict::Scored);
        const Profile& s = result.score.profile;
        EXPECT_EQ(s.ClepCode, c.code);
        EXPECT_EQ(s.GreatestLetter, c.greatest);
        EXPECT_EQ(s.GreatestStrength, c.greatestStrength);
        EXPECT_EQ(s.SecondaryLetter, c.secondary);
        EXPECT_EQ(s.SecondaryStrength, c.secondaryStrength);
        EXPECT_EQ(s.DecisionMethod, c.decision);
        EXPECT_EQ(s.StaminaLevel, c.stamina);
    }

    INSTANTIATE_TEST_SUITE_P(Examples, ScoringTest,
        testing::Values(ScoringCase {"Mixed",
                            sheet({5, 4, 4, 5, 4}, {2, 1, 2, 1, 2}, {3, 3, 4, 2, 3}, {3, 2, 3, 2, 2},
                                {1, 2, 1, 2, 1}, {4, 4, 5, 3, 4}, {3, 3, 3, 4, 3}, {2, 1, 3, 1, 2}),
                            "C3L2I3P2", "C", 3, "I", 3, 4, 2},
            ScoringCase {"AllLeftCorrected",
                sheet(all(5), all(1), all(5), all(1), all(4), all(2), all(4), all(2)), "C4L4I1P3", "L", 4,
                "I", 1, 4, 3},
            ScoringCase {"AllEmpty", sheet(all(0), all(0), all(0), all(0), all(0), all(0), all(0), all(0)),
                "G1L1E1P1", "L", 1, "G", 1, 2, 1},
            ScoringCase {"AllRightCorrectedNoGreatest",
                sheet({3, 2, 4, 1, 1}, {3, 5, 1, 2, 1}, {4, 4, 4, 2, 2}, {2, 4, 4, 5, 2}, {5, 1, 3, 3, 3},
                    {5, 3, 3, 3, 3}, {2, 4, 2, 2, 2}, {2, 2, 3, 5, 2}),
                "C1S2I2U2", "", 0, "I", 2, 3, 2},
            // Adjusted C 15 against adjusted G 15: the tie goes to the left letter.
            ScoringCase {"PairTieGoesLeft",
                sheet({3, 3, 3, 3, 2}, {3, 3, 3, 3, 2}, all(5), all(1), all(1), all(5), all(3), all(2)),
                "C2L4I4P2", "L", 4, "I", 4, 4, 2},
            // G, S, I and P all 1: C, L, E and U keep their raw sums, the others
            // fall to 5. So the base is C + L + E + U, greatest E and secondary U
            // leave it as it is, and the chosen sums also sit on the digit edges
            // 11/12, 18/19 and 23/24.
            ScoringCase {"StaminaBase90",
                sheet({5, 5, 5, 5, 4}, all(1), {5, 5, 5, 4, 4}, all(1), all(5), all(1), all(1),
                    {4, 4, 4, 3, 3}),
                "C4L3E4U2", "E", 4, "U", 2, 3, 4},
            ScoringCase {"StaminaBase89",
                sheet({5, 5, 5, 5, 4}, all(1), {5, 5, 5, 4, 4}, all(1), all(5), all(1), all(1),
                    {4, 4, 3, 3, 3}),
                "C4L3E4U2", "E", 4, "U", 2, 3, 3},
            ScoringCase {"StaminaBase66",
                sheet({4, 4, 4, 4, 3}, all(1), {4, 3, 3, 3, 3}, all(1), all(4), all(1), all(1),
                    {3, 2, 2, 2, 2}),
                "C3L2E3U1", "E", 3, "U", 1, 3, 3},
            ScoringCase {"StaminaBase65",
                sheet({4, 4, 4, 4, 3}, all(1), {4, 3, 3, 3, 3}, all(1), all(4), all(1), all(1), all(2)),
                "C3L2E3U1", "E", 3, "U", 1, 3, 2},
            ScoringCase {"StaminaBase46",
                sheet({3, 3, 2, 2, 2}, all(1), {3, 2, 2, 2, 2}, all(1), {3, 3, 3, 2, 2}, all(1), all(1),
                    all(2)),
                "C2L1E2U1", "E", 2, "U", 1, 3, 2},
            ScoringCase {"StaminaBase45",
                sheet({3, 3, 2, 2, 2}, all(1), all(2), all(1), {3, 3, 3, 2, 2}, all(1), all(1), all(2)),
                "C2L1E2U1", "E", 2, "U", 1, 3, 1},
            // Base 88, +2 for greatest L: 90.
            ScoringCase {"GreatestLLiftsBaseTo90",
                sheet({5, 5, 5, 4, 4}, all(1), all(5), all(1), {5, 5, 5, 5, 4}, all(1), all(1),
                    {4, 3, 3, 3, 3}),
                "C3L4E4U2", "L", 4, "U", 2, 3, 4},
            // Base 64, +2 for greatest C: 66.
            ScoringCase {"GreatestCLiftsBaseTo66",
                sheet(all(4), all(1), {4, 4, 4, 4, 3}, all(1), all(3), all(1), all(1), all(2)), "C3L3E2U1",
                "C", 3, "U", 1, 3, 3},
            // Adjusted C 8 G 14 L 14 S 5 E 15 I 5 P 19 U 5; base 47, -2 for greatest P: 45.
            ScoringCase {"GreatestPDropsBaseTo45",
                sheet(all(2), all(3), {3, 3, 3, 3, 2}, all(1), all(3), all(1), all(4), {2, 2, 2, 1, 1}),
                "G2L2E2P3", "P", 3, "G", 2, 2, 1},
            // Adjusted C 12 G 5 L 12 S 5 E 15 I 21 P 8 U 20: E holds the left
            // maximum but lost to I. Base 66, -2 for secondary I: 64.
            ScoringCase {"SecondaryIDropsBaseTo64",
                sheet({3, 3, 2, 2, 2}, all(1), {3, 3, 2, 2, 2}, all(1), all(4), all(5), {3, 3, 2, 2, 2},
                    {5, 5, 4, 4, 4}),
                "C2L2I3U3", "", 0, "I", 3, 3, 2}),
        [](const auto& info) { return std::string(info.param.name); });

    TEST(ScoringTest, AdjustedSumsOfTheFirstExample)
    {
        auto s = scoreAnswers(sheet({5, 4, 4, 5, 4}, {2, 1, 2, 1, 2}, {3, 3, 4, 2, 3}, {3, 2, 3, 2, 2},
                                  {1, 2, 1, 2, 1}, {4, 4, 5, 3, 4}, {3, 3, 3, 4, 3}, {2, 1, 3, 1, 2}))
                     .score;
        EXPECT_EQ(s.raw, (std::array<int, 8> {22, 8, 15, 12, 7, 20, 16, 9}));
        EXPECT_EQ(s.adjusted, (std::array<int, 8> {21, 5, 13, 10, 5, 20, 15, 6}));
    }

    struct TamperCase {
        int answer;
        int count;
        bool tampering;
    };

    void PrintTo(const TamperCase& c, std::ostream* os)
    {
        *os << c.count << " answers " << c.answer << (c.tampering ? ", refused" : ", passed");
    }

    class TamperingTest : public testing::TestWithParam<TamperCase> { };

    // Given `count` boxes holding `answer` (the rest spread over the others), the
    // sheet is refused exactly when the count passes the answer's limit.
    TEST_P(TamperingTest, LimitsOfEqualAnswers)
    {
        const TamperCase& c = GetParam();
        AnswerSheet answers {};
        int filled = 0;
        int other = 0;
        for (auto& letter : answers)
            for (int& box : letter) {
                if (filled++ < c.count) {
                    box = c.answer;
                } else {
                    // Fill the rest with the other answers in turn, never reaching a limit.
                    do
                        other = other % 5 + 1;
                    while (other == c.answer);
                    box = other;
                }
            }
        EXPECT_EQ(scoreAnswers(answers).verdict == ScoreVerdict::Tampering, c.tampering);
    }

    INSTANTIATE_TEST_SUITE_P(Limits, TamperingTest,
        testing::Values(TamperCase {1, 20, false}, TamperCase {1, 21, true}, TamperCase {3, 25, false},
            TamperCase {3, 26, true}, TamperCase {3, 40, true}, TamperCase {5, 21, true},
            TamperCase {2, 21, true}, TamperCase {4, 20, false}),
        [](const auto& info) {
            const TamperCase& c = info.param;
            return "Answer" + std::to_string(c.answer) + "Count" + std::to_string(c.count)
                + (c.tampering ? "Refused" : "Passes");
        });

} // namespace
} // namespace tav
