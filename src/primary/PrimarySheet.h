#pragma once

#include "questionnaire/AnswerGrid.h"
#include "records/HistoryRecord.h"

#include <array>
#include <optional>
#include <string>

namespace tav {

// One primary answer sheet as it was keyed or read: the texts of the form's
// boxes, in Windows-1252.
struct PrimarySheet {
    std::string PersonId;
    std::string PersonName;
    std::string JobTitle;
    std::array<std::string, AnswerGrid::Items> answers; // in item order
};

// Why a sheet is not scored: the first rule it breaks.
struct SheetRefusal {
    enum class Rule {
        EmptyAnswer,
        InvalidAnswer,
        IdentifierLength,
        IdentifierCharacter,
        NameLength,
        NameCharacter,
        JobTitleLength,
        JobTitleCharacter,
        Tampering,
    };
    Rule rule;
    int item = 0; // the answer's item, 1 to 40, where the rule is about one
    std::string reason; // in a few words, for a list of refused sheets
};

// What scoring a sheet gives: the refusal, or the record History keeps.
struct ScoredSheet {
    std::optional<SheetRefusal> refusal;
    HistoryRecord record;
};

inline constexpr std::size_t NameLength = 30;

// Checks and scores a sheet as the primary response form does, in its order:
// every answer 1 to 5, an identifier of 9 characters, then the tampering test.
// The identifier, name and job title may hold no character that their boxes
// refuse (a double quote, a control character) and the name and job title at
// most 30 characters. The record stores all three upper-cased, dated today.
ScoredSheet scorePrimarySheet(const PrimarySheet& sheet, const std::string& today);

} // namespace tav
