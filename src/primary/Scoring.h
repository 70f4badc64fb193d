#pragma once

#include <array>
#include <string>

namespace tav {

// The eight scale letters in the order of the pairs: C/G, L/S, E/I, P/U.
enum Letter { C, G, L, S, E, I, P, U, LetterCount };

// One answer sheet: for each letter the values of its five boxes (1..5, 0 for
// an empty box), boxes 1 to 5 of the letter in rank order.
using AnswerSheet = std::array<std::array<int, 5>, LetterCount>;

// The profile a sheet of 40 answers reduces to.
struct PrimaryScore {
    std::string ClepCode = "********";
    std::string GreatestLetter;
    int GreatestStrength = 0;
    std::string SecondaryLetter;
    int SecondaryStrength = 0;
    int DecisionMethod = 0;
    int StaminaLevel = 0;

    // The letter sums, for tests and reports that want them.
    std::array<int, LetterCount> raw{};
    std::array<int, LetterCount> adjusted{};

    bool operator==(const PrimaryScore&) const = default;
};

enum class ScoreVerdict { Scored, Tampering };

struct ScoringResult {
    ScoreVerdict verdict = ScoreVerdict::Scored;
    PrimaryScore score;
};

// The answer limits: more boxes than this holding one answer means tampering.
inline constexpr std::array<int, 6> TamperingLimit{0, 20, 20, 25, 20, 20};

// Scores one sheet: tampering test, sums, letters with the one-sided
// correction, greatest and secondary characteristic, stamina, decision method
// and strength digits.
ScoringResult scoreAnswers(const AnswerSheet& answers);

char letterName(Letter letter);

} // namespace tav
