/*
 * Checks a keyed or received primary sheet and scores it. The checks run in a fixed order
 * (answers, identifier, name, job title), and the first broken rule becomes the refusal. A sheet
 * that passes has each answer digit placed in the scoring layout through its item's box, and then
 * goes through scoreAnswers. A tampering verdict becomes a refusal; otherwise the result is a
 * History record with upper-cased texts dated today.
 */
#include "primary/PrimarySheet.h"

#include "codec/Cp1252.h"
#include "primary/PrimaryItems.h"
#include "questionnaire/KeyFilters.h"
#include "questionnaire/Scoring.h"

#include <algorithm>

namespace tav {
namespace {

    using Rule = SheetRefusal::Rule;

    // Whether the text holds a character its box refuses.
    bool refusedCharacter(const std::string& text)
    {
        // The name filter is also applied to the identifier.
        return std::any_of(text.begin(), text.end(), [](char c) { return !nameKey(c); });
    }

    std::optional<SheetRefusal> checkText(
        const std::string& text, const char* what, Rule length, Rule character, std::size_t longest)
    {
        // The character check comes first, so a 40-character name holding a quote is refused for
        // its character, not its length.
        if (refusedCharacter(text))
            return SheetRefusal {
                character, 0, std::string(what) + " holds a double quote or a control character"};
        if (text.size() > longest)
            return SheetRefusal {length, 0,
                std::string(what) + " has " + std::to_string(text.size()) + " characters, more than "
                    + std::to_string(longest)};
        return std::nullopt;
    }

    std::optional<SheetRefusal> checkAnswers(const PrimarySheet& sheet)
    {
        // Items are numbered from 1 in refusals; the first bad item stops the check. For example
        // "35" at item 7 gives InvalidAnswer, item 7.
        for (int item = 1; item <= AnswerGrid::Items; ++item) {
            const std::string& answer = sheet.answers[static_cast<std::size_t>(item - 1)];
            const std::string itemName = "item " + std::to_string(item);
            if (answer.empty())
                return SheetRefusal {Rule::EmptyAnswer, item, "no answer to " + itemName};
            if (answer.size() != 1 || answer[0] < '1' || answer[0] > '5')
                return SheetRefusal {Rule::InvalidAnswer, item,
                    "the answer to " + itemName + " is " + answer + ", not 1 to 5"};
        }
        return std::nullopt;
    }

    std::optional<SheetRefusal> checkIdentifier(const std::string& id)
    {
        if (refusedCharacter(id))
            return SheetRefusal {
                Rule::IdentifierCharacter, 0, "the identifier holds a double quote or a control character"};
        // Both shorter and longer identifiers are refused.
        if (id.size() != IdentifierLength)
            return SheetRefusal {Rule::IdentifierLength, 0,
                "the identifier has " + std::to_string(id.size()) + " characters, not "
                    + std::to_string(IdentifierLength)};
        return std::nullopt;
    }

} // namespace

ScoredSheet scorePrimarySheet(const PrimarySheet& sheet, const std::string& today)
{
    ScoredSheet scored;
    scored.refusal = checkAnswers(sheet);
    if (!scored.refusal)
        scored.refusal = checkIdentifier(sheet.PersonId);
    if (!scored.refusal)
        scored.refusal
            = checkText(sheet.PersonName, "the name", Rule::NameLength, Rule::NameCharacter, NameLength);
    if (!scored.refusal)
        scored.refusal = checkText(
            sheet.JobTitle, "the job title", Rule::JobTitleLength, Rule::JobTitleCharacter, NameLength);
    if (scored.refusal)
        return scored;

    AnswerSheet answers {};
    // Each answer is one digit from 1 to 5 by this point, so subtracting '0' gives its value.
    for (std::size_t item = 0; item < PrimaryItems.size(); ++item)
        answerIn(answers, PrimaryItems[item].box) = sheet.answers[item][0] - '0';
    const ScoringResult result = scoreAnswers(answers);
    if (result.verdict == ScoreVerdict::Tampering) {
        scored.refusal = SheetRefusal {Rule::Tampering, 0, "strong possibility of response tampering"};
        return scored;
    }
    scored.record = HistoryRecord {upperCase(sheet.PersonId), result.score.profile, today,
        upperCase(sheet.PersonName), upperCase(sheet.JobTitle)};
    return scored;
}

} // namespace tav
