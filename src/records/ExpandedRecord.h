#pragma once

#include "records/HistoryRecord.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tav {

// What an expanded answer sheet reduces to: the four letters of the code and
// the two characteristics, no strengths.
struct ExpandedResult {
    std::string ExpandedCode = "********"; // letters at positions 1, 3, 5, 7; "*" between
    std::string ExpandedGreatest; // "C", "L", "E", "P" or empty
    std::string ExpandedSecondary; // "G", "S", "I", "U" or empty

    bool operator==(const ExpandedResult&) const = default;
};

// One expanded evaluation in "History2": 6 text fields on one line.
struct ExpandedRecord {
    std::string PersonId;
    ExpandedResult result;
    std::string EvaluationDate;
    std::string PersonName;

    std::string encode() const;
    // The record a line holds, or nullopt when it does not hold one whole.
    static std::optional<ExpandedRecord> decode(std::string_view line);
    bool operator==(const ExpandedRecord&) const = default;
};

// Calls visit for every line of an expanded history that decodes, in order;
// the other lines are skipped. Returns how many were (blank lines not counted).
std::size_t forEachExpandedRecord(
    LineBlocks& history, const std::function<void(const ExpandedRecord&)>& visit);
std::size_t forEachExpandedRecord(
    std::string_view content, const std::function<void(const ExpandedRecord&)>& visit);

// The reprint lookup: the last record whose identifier is exactly personId
// (nullopt too when the file could not be read to its end).
std::optional<ExpandedRecord> lastExpandedRecordOf(LineBlocks& history, std::string_view personId);
std::optional<ExpandedRecord> lastExpandedRecordOf(std::string_view content, std::string_view personId);

// The expanded hand-over to the report form in "History.tmp": the person and
// primary profile on the first line, the expanded result on the second.
struct ExpandedWorkingRecord {
    std::string PersonName;
    std::string PersonId;
    std::string JobTitle;
    // The code, both letters and both strengths; the decision method and the
    // stamina level are not carried and stay 0.
    Profile profile;
    ExpandedResult expanded;

    std::string encode() const;
    // Reads the fields that are there over `held`: a field that is missing
    // keeps the value it held.
    static ExpandedWorkingRecord read(std::string_view content, ExpandedWorkingRecord held = {});
    bool operator==(const ExpandedWorkingRecord&) const = default;
};

// What the hand-over finds for an identifier. Both histories are searched by
// the first IdentifierLength characters of their identifiers, the last match
// of each winning.
struct ExpandedAssembly {
    // The person's latest primary record; nullopt when "History" lacks them.
    std::optional<HistoryRecord> person;
    // The working record to write; nullopt when either history lacks the person.
    std::optional<ExpandedWorkingRecord> working;
};

// history and expandedHistory are the files (null for a missing one); typedId
// is the identifier as typed, of which IdentifierLength characters count.
ExpandedAssembly assembleExpandedWorkingRecord(
    LineBlocks* history, LineBlocks* expandedHistory, std::string_view typedId);
// The same for an expanded evaluation just scored, which is stored only once
// its working record is written.
ExpandedAssembly assembleExpandedWorkingRecord(
    LineBlocks* history, const ExpandedRecord& expanded, std::string_view typedId);
// The same over the files' contents (empty for a missing file).
ExpandedAssembly assembleExpandedWorkingRecord(
    std::string_view history, std::string_view expandedHistory, std::string_view typedId);

} // namespace tav
