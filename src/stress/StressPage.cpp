/*
 * Chooses the library sections of the stress management page by comparing the person's primary
 * profile with the profile of the stress ratings. StressProfiles reads both ClepCodes once into
 * letters and strength digits. characteristicsKey, scaleKeys and decisionMoveKey each pick section
 * keys from that. printStressReport prints those keys in order between the page heading and the
 * management footer. The pair tables are indexed by pair position 0 to 3, and the decision table
 * by method 1 to 4.
 */
#include "stress/StressPage.h"

#include "report/PairLetters.h"
#include "textlib/TAVRoutines.h"

namespace tav {
namespace {

    // The sections of one pair: the left letter is C, L, E or P.
    struct PairKeys {
        const char* kept;
        const char* leftGrew;
        const char* rightGrew;
        const char* leftTurned;
        const char* rightTurned;
    };

    constexpr PairKeys PairSections[4] = {
        {"~126", "~113", "~114", "~121", "~122"}, // C/G
        {"~123", "~107", "~108", "~115", "~116"}, // L/S
        {"~124", "~109", "~110", "~117", "~118"}, // E/I
        {"~125", "~111", "~112", "~119", "~120"}, // P/U
    };

    // Rows: the primary method 1 to 4; columns: the stress method 1 to 4.
    const char* const DecisionMoves[4][4] = {
        {"~179", "~178", "~177", "~176"},
        {"~175", "~179", "~174", "~173"},
        {"~172", "~171", "~179", "~170"},
        {"~169", "~168", "~167", "~179"},
    };

} // namespace

// The initialiser list relies on record being declared before primary and stress in
// StressProfiles: both read record's codes after the move, not the moved-from argument.
StressProfiles::StressProfiles(StressWorkingRecord working)
    : record(std::move(working))
    , primary(record.primary.ClepCode)
    , stress(record.stress.ClepCode)
{
}

std::string characteristicsKey(const StressProfiles& p)
{
    // Only the letters are compared; the record keeps no strengths for these characteristics.
    const bool greatestHeld = p.record.primary.GreatestLetter == p.record.stress.GreatestLetter;
    const bool secondaryHeld = p.record.primary.SecondaryLetter == p.record.stress.SecondaryLetter;
    if (greatestHeld)
        return secondaryHeld ? "~102" : "~103";
    return secondaryHeld ? "~104" : "~105";
}

std::vector<std::string> scaleKeys(const StressProfiles& p)
{
    const auto& from = p.primary.letters;
    const auto& to = p.stress.letters;
    const auto& fromDigit = p.primary.strengths;
    const auto& toDigit = p.stress.strengths;
    // Both codes must show this side's letter for the pair.
    auto both = [&](std::size_t pair, const std::array<char, PairCount>& side) {
        return from[pair] == side[pair] && to[pair] == side[pair];
    };
    // Only digits are compared; every caller pairs it with both(), so the letters already agree.
    auto grew = [&](std::size_t pair) { return toDigit[pair] > fromDigit[pair]; };
    auto turned = [&](std::size_t pair, const std::array<char, PairCount>& fromSide,
                      const std::array<char, PairCount>& toSide) {
        return from[pair] == fromSide[pair] && to[pair] == toSide[pair];
    };

    // Each rule is tested for the four pairs before the next rule.
    std::vector<std::string> keys;
    // The five rules are mutually exclusive for a pair as long as its left and right letters
    // differ. Kept needs an equal digit and grew a greater one, while turned needs different
    // letters. For example, primary L2 and stress L4 for pair 1 is both-left and grew, which gives
    // "~107", and L4 to L2 gives nothing.
    for (std::size_t pair = 0; pair < 4; ++pair)
        if (from[pair] == to[pair] && fromDigit[pair] == toDigit[pair])
            keys.push_back(PairSections[pair].kept);
    for (std::size_t pair = 0; pair < 4; ++pair)
        if (both(pair, LeftLetters) && grew(pair))
            keys.push_back(PairSections[pair].leftGrew);
    for (std::size_t pair = 0; pair < 4; ++pair)
        if (both(pair, RightLetters) && grew(pair))
            keys.push_back(PairSections[pair].rightGrew);
    for (std::size_t pair = 0; pair < 4; ++pair)
        if (turned(pair, LeftLetters, RightLetters))
            keys.push_back(PairSections[pair].leftTurned);
    for (std::size_t pair = 0; pair < 4; ++pair)
        if (turned(pair, RightLetters, LeftLetters))
            keys.push_back(PairSections[pair].rightTurned);
    return keys;
}

std::string decisionMoveKey(long primaryMethod, long stressMethod)
{
    // Equality is tested before the range check, so equal methods outside 1 to 4 (0 and 0) still
    // give "~179". The table's diagonal is never reached.
    if (primaryMethod == stressMethod)
        return "~179";
    if (primaryMethod < 1 || primaryMethod > 4 || stressMethod < 1 || stressMethod > 4)
        return "";
    // The zero-based row is the primary method and the column is the stress method. For example, 2
    // and 3 give DecisionMoves[1][2], that is "~174".
    return DecisionMoves[primaryMethod - 1][stressMethod - 1];
}

void printStressReport(TAVRoutines& tav, const StressProfiles& p)
{
    tav.PrintPageHeading("   TAV STRESS EVALUATION REPORT     page ", "Mgmt", "    ");
    tav.section("~106");
    tav.line(" ");
    tav.section(characteristicsKey(p));
    tav.line(" ");
    tav.line(" ");
    for (const std::string& key : scaleKeys(p)) {
        tav.section(key);
        tav.blankLines();
    }
    const std::string decisionKey
        = decisionMoveKey(p.record.primary.DecisionMethod, p.record.stress.DecisionMethod);
    // An empty key skips only the decision section; the two blank lines and the footer still
    // follow.
    if (!decisionKey.empty())
        tav.section(decisionKey);
    // One ends the decision section, one sets the footer apart.
    tav.blankLines(2);
    tav.managementFooter();
    tav.pageBreak();
}

} // namespace tav
