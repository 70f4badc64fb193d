/*
 * Encodes and decodes the stored expanded evaluation records and the two-line working record
 * handed to the report form. assembleExpandedWorkingRecord finds the person's latest primary
 * record, matching on the first nine identifier characters. It then joins that record's name, job
 * title and profile with an expanded result, either taken directly or found as the latest matching
 * expanded record. When no primary record matches, the assembly holds no working record.
 */
#include "expanded/ExpandedRecord.h"

#include "platform/RecordCodec.h"

namespace tav {
namespace {

    constexpr std::size_t IdLength = 9;

    std::string_view firstNine(std::string_view id)
    {
        // An identifier shorter than nine characters is kept whole, so it matches only records
        // whose identifier is that short.
        return id.substr(0, IdLength);
    }

    // The person's latest primary record, matched on the first 9 characters.
    std::optional<HistoryRecord> lastPersonOf(std::string_view history, std::string_view id)
    {
        std::optional<HistoryRecord> person;
        // Every match overwrites the previous one, so the last matching record in the history
        // wins.
        forEachHistoryRecord(history, [&](const HistoryRecord& record) {
            if (firstNine(record.PersonId) == id)
                person = record;
        });
        return person;
    }

} // namespace

std::string ExpandedRecord::encode() const
{
    // Six quoted fields; decode reads them back in this same order.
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
    // field stops advancing once it returns nullopt, so a present name proves all five earlier
    // fields were present. atEnd rejects a line that carries further fields.
    if (!name || !reader.atEnd())
        return std::nullopt;
    return ExpandedRecord {std::move(*id), {std::move(*code), std::move(*greatest), std::move(*secondary)},
        std::move(*date), std::move(*name)};
}

std::size_t forEachExpandedRecord(
    std::string_view content, const std::function<void(const ExpandedRecord&)>& visit)
{
    std::size_t skipped = 0;
    while (!content.empty()) {
        // Lines are split at LF only. A CR left at the end of a line is read by RecordReader as a
        // line end, and a final line without LF is taken whole.
        const std::size_t end = content.find('\n');
        const std::string_view line = content.substr(0, end);
        content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
        if (RecordReader(line).atEnd())
            continue; // a blank line is no record
        if (auto record = ExpandedRecord::decode(line))
            visit(*record);
        else
            ++skipped;
    }
    // The count of non-blank lines that did not decode; the visitor never sees them.
    return skipped;
}

std::optional<ExpandedRecord> lastExpandedRecordOf(std::string_view content, std::string_view personId)
{
    std::optional<ExpandedRecord> last;
    forEachExpandedRecord(content, [&](const ExpandedRecord& record) {
        // Unlike the assembly, this compares the whole identifier, not its first nine characters.
        if (record.PersonId == personId)
            last = record;
    });
    return last;
}

std::string ExpandedWorkingRecord::encode() const
{
    // The first line holds the person and primary profile (eight fields, the two strengths bare),
    // the second the expanded result (three fields).
    const std::string person = RecordLine()
                                   .text(PersonName)
                                   .text(PersonId)
                                   .text(profile.ClepCode)
                                   .text(JobTitle)
                                   .text(profile.GreatestLetter)
                                   .text(profile.SecondaryLetter)
                                   .number(profile.GreatestStrength)
                                   .number(profile.SecondaryStrength)
                                   .finish();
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
    // Line ends separate fields just as commas do, so the eleven fields are read in sequence
    // across both lines. Any field past the end of the content keeps the value held brought in.
    reader.into(held.PersonName);
    reader.into(held.PersonId);
    reader.into(held.profile.ClepCode);
    reader.into(held.JobTitle);
    reader.into(held.profile.GreatestLetter);
    reader.into(held.profile.SecondaryLetter);
    reader.into(held.profile.GreatestStrength);
    reader.into(held.profile.SecondaryStrength);
    reader.into(held.expanded.ExpandedCode);
    reader.into(held.expanded.ExpandedGreatest);
    reader.into(held.expanded.ExpandedSecondary);
    return held;
}

ExpandedAssembly assembleExpandedWorkingRecord(
    std::string_view history, std::string_view expandedHistory, std::string_view typedId)
{
    const std::string_view id = firstNine(typedId);
    std::optional<ExpandedRecord> expanded;
    // Later matches overwrite earlier ones, so the latest expanded record of the person is used.
    forEachExpandedRecord(expandedHistory, [&](const ExpandedRecord& record) {
        if (firstNine(record.PersonId) == id)
            expanded = record;
    });
    if (expanded)
        return assembleExpandedWorkingRecord(history, *expanded, typedId);
    ExpandedAssembly found;
    // Without an expanded record only the person is looked up, and the assembly holds no working
    // record.
    found.person = lastPersonOf(history, id);
    return found;
}

ExpandedAssembly assembleExpandedWorkingRecord(
    std::string_view history, const ExpandedRecord& expanded, std::string_view typedId)
{
    ExpandedAssembly found;
    found.person = lastPersonOf(history, firstNine(typedId));
    if (!found.person)
        return found;

    const HistoryRecord& person = *found.person;
    ExpandedWorkingRecord working;
    working.PersonName = person.PersonName;
    // The identifier handed over is cut to nine characters, whatever length the history stored.
    working.PersonId = std::string(firstNine(person.PersonId));
    working.JobTitle = person.JobTitle;
    working.profile.ClepCode = person.profile.ClepCode;
    working.profile.GreatestLetter = person.profile.GreatestLetter;
    working.profile.GreatestStrength = person.profile.GreatestStrength;
    working.profile.SecondaryLetter = person.profile.SecondaryLetter;
    working.profile.SecondaryStrength = person.profile.SecondaryStrength;
    working.expanded = expanded.result;
    found.working = working;
    return found;
}

} // namespace tav
