#pragma once

#include "codec/Profile.h"

#include "questionnaire/AnswerSheet.h"

#include <array>
#include <string>

namespace tav {

// The profile a sheet of 40 answers reduces to.
struct PrimaryScore {
    Profile profile {.ClepCode = "********"};

    // The letter sums, for tests and reports that want them.
    std::array<int, LetterCount> raw {};
    std::array<int, LetterCount> adjusted {};

    bool operator==(const PrimaryScore&) const = default;
};

enum class ScoreVerdict { Scored, Tampering };

struct ScoringResult {
    ScoreVerdict verdict = ScoreVerdict::Scored;
    PrimaryScore score;
};

// The answer limits: more boxes than this holding one answer means tampering.
inline constexpr std::array<int, 6> TamperingLimit {0, 20, 20, 25, 20, 20};

// Scores one sheet: tampering test, sums, letters with the one-sided
// correction, greatest and secondary characteristic, stamina, decision method
// and strength digits.
ScoringResult scoreAnswers(const AnswerSheet& answers);

} // namespace tav
