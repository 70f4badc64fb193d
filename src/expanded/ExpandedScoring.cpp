#include "expanded/ExpandedScoring.h"

namespace tav {

ExpandedScoring scoreExpanded(const AnswerSheet& answers)
{
    const ScoringResult scored = scoreAnswers(answers);
    ExpandedScoring expanded;
    expanded.verdict = scored.verdict;
    if (scored.verdict != ScoreVerdict::Scored)
        return expanded;
    const Profile& profile = scored.score.profile;
    // The strength digits are the only part of the primary code the expanded
    // result does without; the characteristics never depend on them.
    std::string code = profile.ClepCode;
    for (std::size_t digit = 1; digit < code.size(); digit += 2)
        code[digit] = '*';
    expanded.result = {code, profile.GreatestLetter, profile.SecondaryLetter};
    expanded.adjusted = scored.score.adjusted;
    return expanded;
}

} // namespace tav
