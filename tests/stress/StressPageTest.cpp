/*
 * Tests how the stress page chooses library sections from a primary and a stress profile. The
 * `profiles` helper wraps both profiles in a `StressWorkingRecord` and builds the `StressProfiles`
 * that every check reads. Parameterised cases pin the characteristics key and the ordered scale
 * keys. A table pins `decisionMoveKey` for every pair of methods. A screen run against a key-echo
 * library checks the whole page against a golden file.
 */
#include "stress/StressPage.h"
#include "support/Fakes.h"
#include "support/Golden.h"
#include "textlib/TAVRoutines.h"

#include <gtest/gtest.h>

namespace tav::test {
namespace {

    // Identity, date and stamina (2 primary, 1 stress) are fixed, so each case varies only codes,
    // letters and decisions. Decisions default to 3 and 3, a pair the move table below maps to
    // "~179".
    StressProfiles profiles(const std::string& code, const std::string& greatest,
        const std::string& secondary, const std::string& stressCode, const std::string& stressGreatest,
        const std::string& stressSecondary, long decision = 3, long stressDecision = 3)
    {
        StressWorkingRecord record;
        record.PersonId = "123456789";
        record.PersonName = "JOHN DOE";
        record.EvaluationDate = "03-15-2002";
        record.primary.ClepCode = code;
        record.primary.GreatestLetter = greatest;
        record.primary.SecondaryLetter = secondary;
        record.stress.ClepCode = stressCode;
        record.stress.GreatestLetter = stressGreatest;
        record.stress.SecondaryLetter = stressSecondary;
        record.primary.DecisionMethod = decision;
        record.stress.DecisionMethod = stressDecision;
        record.primary.StaminaLevel = 2;
        record.stress.StaminaLevel = 1;
        return StressProfiles(record);
    }

    // `characteristics` is the one key expected from `characteristicsKey`. `scales` is compared as
    // a whole vector, so an extra, missing or reordered scale key fails the case.
    struct ComparisonCase {
        const char* name;
        const char* code;
        const char* greatest;
        const char* secondary;
        const char* stressCode;
        const char* stressGreatest;
        const char* stressSecondary;
        const char* characteristics;
        std::vector<std::string> scales;
    };

    class StressComparisonTest : public testing::TestWithParam<ComparisonCase> { };

    // Given both profiles, the page should pick exactly these sections, in order.
    TEST_P(StressComparisonTest, PicksTheSectionsOfTheDifferences)
    {
        const ComparisonCase& c = GetParam();
        StressProfiles p
            = profiles(c.code, c.greatest, c.secondary, c.stressCode, c.stressGreatest, c.stressSecondary);
        EXPECT_EQ(characteristicsKey(p), c.characteristics);
        EXPECT_EQ(scaleKeys(p), c.scales);
    }

    INSTANTIATE_TEST_SUITE_P(Profiles, StressComparisonTest,
        testing::Values(
            // Kept C and E, U grew from 1 to 2, L turned into S.
            ComparisonCase {"WorkedExample", "C3L2E4U1", "E", "U", "C3S2E4U2", "E", "U", "~102",
                {"~126", "~124", "~112", "~115"}},
            ComparisonCase {"GreatestChanged", "G2L2E3P2", "E", "G", "G2L2E2P3", "P", "G", "~104",
                {"~126", "~123", "~111"}},
            // C4 under stress C2: a weaker letter selects nothing.
            ComparisonCase {"WeakerSelectsNothing", "C4L2E1U1", "C", "U", "C2L2E1U1", "C", "U", "~102",
                {"~123", "~124", "~125"}},
            ComparisonCase {"SecondaryChanged", "C2S3E1U2", "C", "S", "C2S3I1U2", "C", "I", "~103",
                {"~126", "~123", "~125", "~117"}},
            ComparisonCase {"EveryPairMoved", "C1S3E2U2", "E", "S", "C2S4I2P2", "C", "S", "~104",
                {"~113", "~108", "~117", "~120"}},
            ComparisonCase {"BothCharacteristicsChanged", "C1S1E1U1", "E", "S", "C2S2E2U2", "C", "U", "~105",
                {"~113", "~109", "~108", "~112"}},
            // Two empty letters are equal letters.
            ComparisonCase {"TurnedBothWays", "C2S2E2U2", "", "", "G2L2I2P2", "", "", "~102",
                {"~121", "~117", "~116", "~120"}},
            ComparisonCase {"LeftAndRightMoves", "G1L1I1P2", "L", "I", "C1L3I2U2", "L", "I", "~102",
                {"~107", "~110", "~119", "~122"}},
            ComparisonCase {"RightGrewAndTurned", "G1S2I2U1", "", "U", "G2S2E2U1", "E", "U", "~104",
                {"~123", "~125", "~114", "~118"}}),
        [](const auto& info) { return std::string(info.param.name); });

    TEST(StressDecisionMoveTest, OneSectionPerPairOfMethods)
    {
        struct Move {
            long from;
            long to;
            const char* key;
        };
        // Each unequal pair of methods 1 to 4 has its own key, from "~167" for 4 to 3 up to "~178"
        // for 1 to 2. All four equal pairs share "~179". A method of 0 as the first value or 5 as
        // the second gives an empty key.
        const Move moves[] = {
            {4, 3, "~167"},
            {4, 2, "~168"},
            {4, 1, "~169"},
            {3, 4, "~170"},
            {3, 2, "~171"},
            {3, 1, "~172"},
            {2, 4, "~173"},
            {2, 3, "~174"},
            {2, 1, "~175"},
            {1, 4, "~176"},
            {1, 3, "~177"},
            {1, 2, "~178"},
            {1, 1, "~179"},
            {2, 2, "~179"},
            {3, 3, "~179"},
            {4, 4, "~179"},
            {0, 3, ""},
            {4, 5, ""},
        };
        for (const Move& move : moves)
            EXPECT_EQ(decisionMoveKey(move.from, move.to), move.key) << move.from << " to " << move.to;
    }

    // Given the worked example and a library whose sections echo their keys, the
    // screen report should be one page ending in the starred separator.
    TEST(StressPageTest, ScreenReportOfTheWorkedExample)
    {
        // The key-echo library makes the printed page name each chosen section, so the golden file
        // records section choice and order. Clearing the printer after start keeps only the
        // report's own output under test.
        TestProgram t {keyEchoLibrary("primary")};
        t.start();
        t.printer.lines.clear();
        TAVRoutines& tav = t.program.tav();
        tav.setPerson("123456789", "JOHN DOE");
        tav.startReport(ReportOutput::Screen, tav.TextLibrary);
        tav.TextLibrary = tav.PrimaryLibraryFile;
        // The worked example keeps C3 and E4 and raises U1 to U2, with L turning to S; decisions
        // stay at the helper's 3 and 3.
        printStressReport(tav, profiles("C3L2E4U1", "E", "U", "C3S2E4U2", "E", "U"));
        // The screen report is written to the fake file "REPORT". The files are closed before that
        // text is read for the golden comparison.
        tav.CloseAllFiles();
        expectGolden("stress/stress-screen.txt", t.files.files["REPORT"]);
        // A screen report must send nothing to the printer.
        EXPECT_TRUE(t.printer.lines.empty());
    }

} // namespace
} // namespace tav::test
