#pragma once

#include "codec/Profile.h"
#include "platform/HistoryStore.h"
#include "records/Identifier.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tav {

class LineBlocks;
class RecordLine;
class RecordReader;

inline constexpr const char* WorkingRecordFile = "History.tmp";

// One evaluation in "History": 11 fields on one line.
struct HistoryRecord {
    std::string PersonId;
    Profile profile;
    std::string EvaluationDate;
    std::string PersonName;
    std::string JobTitle;

    std::string encode() const;
    // The record one line holds, or nullopt when the line does not hold
    // exactly one whole record.
    static std::optional<HistoryRecord> decode(std::string_view line);
    bool operator==(const HistoryRecord&) const = default;
};

// The eight fields that open the hand-over of a primary profile in
// "History.tmp", after a primary and after an expanded evaluation alike: the
// name, the identifier, the code, the job, both letters, both strengths.
void encodeHandOverPerson(RecordLine& line, std::string_view name, std::string_view id, std::string_view job,
    const Profile& profile);
// Reads as many of the eight as are there; a missing field keeps its value.
void readHandOverPerson(
    RecordReader& reader, std::string& name, std::string& id, std::string& job, Profile& profile);

// The primary hand-over to the standard report: 10 fields in their own order.
struct WorkingRecord {
    std::string PersonName;
    std::string PersonId;
    std::string JobTitle;
    Profile profile;

    // The hand-over of a stored evaluation: its identifier cut to IdentifierLength.
    static WorkingRecord of(const HistoryRecord& record);
    std::string encode() const;
    // Reads what is there; missing fields stay empty (or 0).
    static WorkingRecord read(std::string_view content);
    bool operator==(const WorkingRecord&) const = default;
};

// Calls visit for every record of a history file, in order. The file holds
// one record a line: a line that does not decode is skipped, so a damaged line
// hides nothing after it. Returns how many lines were skipped (blank lines are
// no records and are not counted).
std::size_t forEachHistoryRecord(LineBlocks& history, const std::function<void(const HistoryRecord&)>& visit);
std::size_t forEachHistoryRecord(
    std::string_view content, const std::function<void(const HistoryRecord&)>& visit);

// The last record of the person, if any; nullopt too when the file could not
// be read to its end. Only the lines that hold the identifier are decoded.
std::optional<HistoryRecord> lastRecordOf(LineBlocks& history, std::string_view personId);
std::optional<HistoryRecord> lastRecordOf(std::string_view content, std::string_view personId);
// The earliest record of the person, if any; reading stops there.
std::optional<HistoryRecord> firstRecordOf(LineBlocks& history, std::string_view personId);
std::optional<HistoryRecord> firstRecordOf(std::string_view content, std::string_view personId);

// Which of a person's records names him.
enum class PersonMatch { First, Last };

// The person an identifier typed on a response form names: of the records of
// History whose identifier equals the first IdentifierLength characters
// typed, the first or the last. nullopt when fewer were typed, History cannot be
// read or no record matches (a damaged line names nobody); when it cannot be
// read, `unreadable` says why (naming the store), else it is left empty.
std::optional<HistoryRecord> findPerson(
    HistoryStore& store, std::string_view typedId, PersonMatch which, std::string& unreadable);
std::optional<HistoryRecord> findPerson(HistoryStore& store, std::string_view typedId, PersonMatch which);

// The lines of a history that may hold the records of an identifier (as typed,
// of which IdentifierLength characters count); nullptr when it holds none.
std::unique_ptr<LineBlocks> linesOfPerson(HistoryStore& store, History history, std::string_view typedId);

} // namespace tav
