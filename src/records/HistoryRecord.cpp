/*
 * Encodes and decodes primary history lines and the working record handed to the report form, and
 * finds one person's first or last record in the primary history. encodeHandOverPerson and
 * readHandOverPerson fix the field order shared by both hand-over records. recordOf decodes only
 * the lines that hold the identifier, and findPerson adds the store lookup, a length check and the
 * read-failure message on top of it.
 */
#include "records/HistoryRecord.h"

#include "codec/RecordCodec.h"
#include "platform/Files.h"
#include "platform/LineBlocks.h"

namespace tav {

std::string HistoryRecord::encode() const
{
    RecordLine line;
    line.text(PersonId);
    // In this position, decode reads back the code, the greatest letter and strength, the
    // secondary letter and strength, the decision method and the stamina level.
    profile.encodeInto(line);
    return line.text(EvaluationDate).text(PersonName).text(JobTitle).finish();
}

namespace {

    // A numeric field of a history line: a whole number the field can hold.
    std::optional<long> numberWithin(RecordReader& reader, long low, long high)
    {
        auto field = reader.field();
        // A missing field, or one that wholeNumber rejects, is treated like an out-of-range value.
        auto value = field ? wholeNumber(*field) : std::nullopt;
        // Bounds are inclusive; for example, numberWithin(reader, 1, 4) accepts 1 through 4.
        if (!value || *value < low || *value > high)
            return std::nullopt;
        return value;
    }

} // namespace

std::optional<HistoryRecord> HistoryRecord::decode(std::string_view line)
{
    RecordReader reader(line);
    auto id = reader.text();
    auto code = reader.text();
    auto greatest = reader.text();
    // Strengths may be 0, but the decision method and stamina level may not.
    auto greatestStrength = numberWithin(reader, 0, 4);
    auto secondary = reader.text();
    auto secondaryStrength = numberWithin(reader, 0, 4);
    auto decision = numberWithin(reader, 1, 4);
    auto stamina = numberWithin(reader, 1, 4);
    auto date = reader.text();
    auto name = reader.text();
    auto job = reader.text();
    // A number out of its field's range makes the line no record, as a
    // missing field does.
    if (!id || !code || !greatest || !greatestStrength || !secondary || !secondaryStrength || !decision
        || !stamina || !date || !name || !job || !reader.atEnd())
        return std::nullopt;
    return HistoryRecord {std::move(*id),
        {std::move(*code), std::move(*greatest), *greatestStrength, std::move(*secondary), *secondaryStrength,
            *decision, *stamina},
        std::move(*date), std::move(*name), std::move(*job)};
}

WorkingRecord WorkingRecord::of(const HistoryRecord& record)
{
    // The identifier is cut to the first IdentifierLength characters, so a longer stored
    // identifier is handed over shortened.
    return {record.PersonName, record.PersonId.substr(0, IdentifierLength), record.JobTitle, record.profile};
}

void encodeHandOverPerson(RecordLine& line, std::string_view name, std::string_view id, std::string_view job,
    const Profile& profile)
{
    // readHandOverPerson reads these eight fields back in the same order, so any change here must
    // be made there as well.
    line.text(name)
        .text(id)
        .text(profile.ClepCode)
        .text(job)
        .text(profile.GreatestLetter)
        .text(profile.SecondaryLetter)
        .number(profile.GreatestStrength)
        .number(profile.SecondaryStrength);
}

void readHandOverPerson(
    RecordReader& reader, std::string& name, std::string& id, std::string& job, Profile& profile)
{
    reader.into(name)
        .into(id)
        .into(profile.ClepCode)
        .into(job)
        .into(profile.GreatestLetter)
        .into(profile.SecondaryLetter)
        .into(profile.GreatestStrength)
        .into(profile.SecondaryStrength);
}

std::string WorkingRecord::encode() const
{
    RecordLine line;
    encodeHandOverPerson(line, PersonName, PersonId, JobTitle, profile);
    // The decision method and stamina level follow the eight shared fields; the expanded hand-over
    // puts its result in this place instead.
    return line.number(profile.DecisionMethod).number(profile.StaminaLevel).finish();
}

WorkingRecord WorkingRecord::read(std::string_view content)
{
    RecordReader reader(content);
    WorkingRecord record;
    readHandOverPerson(reader, record.PersonName, record.PersonId, record.JobTitle, record.profile);
    reader.into(record.profile.DecisionMethod);
    reader.into(record.profile.StaminaLevel);
    return record;
}

namespace {

    std::optional<HistoryRecord> recordOf(LineBlocks& history, std::string_view personId, PersonMatch which)
    {
        std::optional<HistoryRecord> found;
        // A record of the person holds the identifier, quoted or not: the
        // other lines need no decoding. A name that holds the same characters
        // is told apart by the decoded identifier.
        forEachLineHolding(history, personId, [&](std::string_view line) {
            auto record = HistoryRecord::decode(line);
            // The exact comparison also rejects identifiers that merely begin with personId.
            if (!record || record->PersonId != personId)
                return true;
            found = std::move(record);
            // Returning false stops the scan at the first match for First; Last keeps scanning and
            // overwrites found.
            return which == PersonMatch::Last;
        });
        // A file that could not be read to its end may hold a later record.
        if (history.failed() && which == PersonMatch::Last)
            return std::nullopt;
        // For First, a match found before a read failure is still returned.
        return found;
    }

} // namespace

std::size_t forEachHistoryRecord(LineBlocks& history, const std::function<void(const HistoryRecord&)>& visit)
{
    return forEachRecordLine<HistoryRecord>(history, visit);
}

std::size_t forEachHistoryRecord(
    std::string_view content, const std::function<void(const HistoryRecord&)>& visit)
{
    TextBlocks history(content);
    return forEachHistoryRecord(history, visit);
}

std::optional<HistoryRecord> lastRecordOf(LineBlocks& history, std::string_view personId)
{
    return recordOf(history, personId, PersonMatch::Last);
}

std::optional<HistoryRecord> lastRecordOf(std::string_view content, std::string_view personId)
{
    TextBlocks history(content);
    return recordOf(history, personId, PersonMatch::Last);
}

std::optional<HistoryRecord> firstRecordOf(LineBlocks& history, std::string_view personId)
{
    return recordOf(history, personId, PersonMatch::First);
}

std::optional<HistoryRecord> firstRecordOf(std::string_view content, std::string_view personId)
{
    TextBlocks history(content);
    return recordOf(history, personId, PersonMatch::First);
}

std::unique_ptr<LineBlocks> linesOfPerson(HistoryStore& store, History history, std::string_view typedId)
{
    // The store receives only the first IdentifierLength characters of the typed identifier.
    return store.linesFor(history, typedId.substr(0, IdentifierLength));
}

std::optional<HistoryRecord> findPerson(
    HistoryStore& store, std::string_view typedId, PersonMatch which, std::string& unreadable)
{
    unreadable.clear();
    // A shorter typed identifier never matches. A longer one counts only up to IdentifierLength,
    // and the stored identifier must equal that prefix exactly.
    if (typedId.size() < IdentifierLength)
        return std::nullopt;
    auto history = linesOfPerson(store, History::Primary, typedId);
    if (!history)
        return std::nullopt;
    auto found = recordOf(*history, typedId.substr(0, IdentifierLength), which);
    // Unlike recordOf, this discards even a First match on a read failure, and the store's message
    // goes to unreadable.
    if (history->failed()) {
        unreadable = readFailure(store, History::Primary, *history);
        return std::nullopt;
    }
    return found;
}

std::optional<HistoryRecord> findPerson(HistoryStore& store, std::string_view typedId, PersonMatch which)
{
    // The failure message is dropped, so a read failure looks like having no record.
    std::string unreadable;
    return findPerson(store, typedId, which, unreadable);
}

} // namespace tav
