#pragma once

#include "questionnaire/Scoring.h"
#include "records/ExpandedRecord.h"

#include <string>

namespace tav {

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
