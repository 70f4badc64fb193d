#pragma once

#include "questionnaire/Scoring.h"

#include <string>

namespace tav {

// What an expanded answer sheet reduces to: the four letters of the code and
// the two characteristics, no strengths.
struct ExpandedResult {
    std::string ExpandedCode = "********"; // letters at positions 1, 3, 5, 7; "*" between
    std::string ExpandedGreatest; // "C", "L", "E", "P" or empty
    std::string ExpandedSecondary; // "G", "S", "I", "U" or empty

    bool operator==(const ExpandedResult&) const = default;
};

struct ExpandedScoring {
    ScoreVerdict verdict = ScoreVerdict::Scored;
    ExpandedResult result;
    // The letter sums behind the result.
    std::array<int, LetterCount> adjusted {};
};

// Scores an expanded sheet as a primary one (same tampering limits, sums,
// letters and characteristics) and keeps the code without its strength digits.
ExpandedScoring scoreExpanded(const AnswerSheet& answers);

} // namespace tav
