/*
 * Encodes and decodes expanded evaluation lines and the two-line expanded hand-over record, and
 * finds a person's latest records in the primary and expanded histories. Every lookup goes through
 * lastMatchOf, which decodes only lines holding the identifier and keeps the last match.
 * assembleExpandedWorkingRecord joins the person's latest expanded result with their latest
 * primary record into an ExpandedWorkingRecord, or leaves that record empty when either history
 * lacks them.
 */
#include "records/ExpandedRecord.h"

#include "codec/RecordCodec.h"
#include "platform/LineBlocks.h"

namespace tav {
namespace {

    std::string_view firstNine(std::string_view id)
    {
        // An identifier shorter than IdentifierLength comes back whole.
        return id.substr(0, IdentifierLength);
    }

} // namespace

std::string ExpandedRecord::encode() const
{
    // The field order here must match decode: identifier, code, greatest, secondary, date, name.
    return RecordLine()
        .text(PersonId)
        .text(result.ExpandedCode)
        .text(result.ExpandedGreatest)
        .text(result.ExpandedSecondary)
        .text(EvaluationDate)
        .text(PersonName)
        .finish();
}

std::optional<ExpandedRecord> ExpandedRecord::decode(std::string_view line)
{
    RecordReader reader(line);
    auto id = reader.text();
    auto code = reader.text();
    auto greatest = reader.text();
    auto secondary = reader.text();
    auto date = reader.text();
    auto name = reader.text();
    // A line with fewer than six fields, or with anything after the sixth, decodes to nothing.
    if (!name || !reader.atEnd())
        return std::nullopt;
    return ExpandedRecord {std::move(*id), {std::move(*code), std::move(*greatest), std::move(*secondary)},
        std::move(*date), std::move(*name)};
}

std::size_t forEachExpandedRecord(
    LineBlocks& history, const std::function<void(const ExpandedRecord&)>& visit)
{
    return forEachRecordLine<ExpandedRecord>(history, visit);
}

std::size_t forEachExpandedRecord(
    std::string_view content, const std::function<void(const ExpandedRecord&)>& visit)
{
    TextBlocks history(content);
    return forEachExpandedRecord(history, visit);
}

namespace {

    // The last record of either history whose identifier's first nine
    // characters (or, exact, its whole identifier) are id. Only the lines that
    // hold id are decoded.
    template <class Record>
    std::optional<Record> lastMatchOf(LineBlocks& history, std::string_view id, bool exact)
    {
        std::optional<Record> last;
        // Each decoded match overwrites last, so the final match in file order wins; returning
        // true keeps the scan going.
        forEachLineHolding(history, id, [&](std::string_view line) {
            auto record = Record::decode(line);
            if (record && (exact ? record->PersonId == id : firstNine(record->PersonId) == id))
                last = std::move(record);
            return true;
        });
        // A read failure discards any match, because an unread later line might also have matched.
        if (history.failed())
            return std::nullopt;
        return last;
    }

} // namespace

std::optional<ExpandedRecord> lastExpandedRecordOf(LineBlocks& history, std::string_view personId)
{
    // Exact: the whole stored identifier must equal personId, not just its first IdentifierLength
    // characters.
    return lastMatchOf<ExpandedRecord>(history, personId, true);
}

std::optional<ExpandedRecord> lastExpandedRecordOf(std::string_view content, std::string_view personId)
{
    TextBlocks history(content);
    return lastExpandedRecordOf(history, personId);
}

std::string ExpandedWorkingRecord::encode() const
{
    RecordLine line;
    // The person line is finished before the result line is built, giving two records that read
    // takes back in the same order.
    encodeHandOverPerson(line, PersonName, PersonId, JobTitle, profile);
    const std::string person = line.finish();
    const std::string result = RecordLine()
                                   .text(expanded.ExpandedCode)
                                   .text(expanded.ExpandedGreatest)
                                   .text(expanded.ExpandedSecondary)
                                   .finish();
    return person + result;
}

ExpandedWorkingRecord ExpandedWorkingRecord::read(std::string_view content, ExpandedWorkingRecord held)
{
    RecordReader reader(content);
    // These reads must mirror encode: the shared person fields first, then code, greatest and
    // secondary.
    readHandOverPerson(reader, held.PersonName, held.PersonId, held.JobTitle, held.profile);
    reader.into(held.expanded.ExpandedCode);
    reader.into(held.expanded.ExpandedGreatest);
    reader.into(held.expanded.ExpandedSecondary);
    return held;
}

ExpandedAssembly assembleExpandedWorkingRecord(
    LineBlocks* history, LineBlocks* expandedHistory, std::string_view typedId)
{
    // Both histories are searched by the first IdentifierLength characters, so an expanded record
    // matches whatever its identifier holds after them.
    const std::string_view id = firstNine(typedId);
    const std::optional<ExpandedRecord> expanded
        = expandedHistory ? lastMatchOf<ExpandedRecord>(*expandedHistory, id, false) : std::nullopt;
    // Without an expanded record only the person is looked up, and working stays empty.
    if (expanded)
        return assembleExpandedWorkingRecord(history, *expanded, typedId);
    ExpandedAssembly found;
    if (history)
        found.person = lastMatchOf<HistoryRecord>(*history, id, false);
    return found;
}

ExpandedAssembly assembleExpandedWorkingRecord(
    LineBlocks* history, const ExpandedRecord& expanded, std::string_view typedId)
{
    ExpandedAssembly found;
    if (history)
        found.person = lastMatchOf<HistoryRecord>(*history, firstNine(typedId), false);
    // When there is no primary history or no primary record, working stays empty even though an
    // expanded result exists.
    if (!found.person)
        return found;

    const HistoryRecord& person = *found.person;
    ExpandedWorkingRecord working;
    working.PersonName = person.PersonName;
    // The working identifier is cut to IdentifierLength characters, as in WorkingRecord::of.
    working.PersonId = std::string(firstNine(person.PersonId));
    working.JobTitle = person.JobTitle;
    working.profile = handedOver(person.profile);
    working.expanded = expanded.result;
    found.working = working;
    return found;
}

ExpandedAssembly assembleExpandedWorkingRecord(
    std::string_view history, std::string_view expandedHistory, std::string_view typedId)
{
    TextBlocks primary(history);
    TextBlocks expanded(expandedHistory);
    return assembleExpandedWorkingRecord(&primary, &expanded, typedId);
}

} // namespace tav
