/*
 * Encodes and decodes primary profiles in two line layouts: History records (identifier, seven
 * profile fields, date, name, job title) and the working record, which holds the same data in a
 * different field order. Each encode has a read that takes fields in the same order, so changing
 * one needs the matching change in the other. History content is read record by record until a
 * record cannot be read. The first and last record of an identifier are found by the same scan.
 */
#include "primary/HistoryRecord.h"

#include "platform/RecordCodec.h"

namespace tav {

Profile Profile::from(const PrimaryScore& score)
{
    // Only the seven profile fields are kept; the raw and adjusted sums are dropped.
    return {score.ClepCode, score.GreatestLetter, score.GreatestStrength, score.SecondaryLetter,
        score.SecondaryStrength, score.DecisionMethod, score.StaminaLevel};
}

void Profile::encodeInto(RecordLine& line) const
{
    // Field order must match Profile::read.
    line.text(ClepCode)
        .text(GreatestLetter)
        .number(GreatestStrength)
        .text(SecondaryLetter)
        .number(SecondaryStrength)
        .number(DecisionMethod)
        .number(StaminaLevel);
}

std::optional<Profile> Profile::read(RecordReader& reader)
{
    auto code = reader.text();
    auto greatest = reader.text();
    auto greatestStrength = reader.number();
    auto secondary = reader.text();
    auto secondaryStrength = reader.number();
    auto decision = reader.number();
    auto stamina = reader.number();
    // Only the last field is tested before all seven are taken.
    if (!stamina)
        return std::nullopt;
    return Profile {std::move(*code), std::move(*greatest), *greatestStrength, std::move(*secondary),
        *secondaryStrength, *decision, *stamina};
}

std::string HistoryRecord::encode() const
{
    RecordLine line;
    line.text(PersonId);
    profile.encodeInto(line);
    return line.text(EvaluationDate).text(PersonName).text(JobTitle).finish();
}

std::optional<HistoryRecord> HistoryRecord::read(RecordReader& reader)
{
    // An empty or used-up reader ends the forEachHistoryRecord and recordOf loops; a record whose
    // job title is missing also returns nothing and so ends them too.
    if (reader.atEnd())
        return std::nullopt;
    auto id = reader.text();
    auto profile = Profile::read(reader);
    auto date = reader.text();
    auto name = reader.text();
    auto job = reader.text();
    if (!job)
        return std::nullopt;
    return HistoryRecord {
        std::move(*id), std::move(*profile), std::move(*date), std::move(*name), std::move(*job)};
}

std::string WorkingRecord::encode() const
{
    // Name first, then identifier: not the History order, and WorkingRecord::read must keep this
    // order.
    return RecordLine()
        .text(PersonName)
        .text(PersonId)
        .text(profile.ClepCode)
        .text(JobTitle)
        .text(profile.GreatestLetter)
        .text(profile.SecondaryLetter)
        .number(profile.GreatestStrength)
        .number(profile.SecondaryStrength)
        .number(profile.DecisionMethod)
        .number(profile.StaminaLevel)
        .finish();
}

WorkingRecord WorkingRecord::read(std::string_view content)
{
    RecordReader reader(content);
    WorkingRecord record;
    reader.into(record.PersonName);
    reader.into(record.PersonId);
    reader.into(record.profile.ClepCode);
    reader.into(record.JobTitle);
    reader.into(record.profile.GreatestLetter);
    reader.into(record.profile.SecondaryLetter);
    reader.into(record.profile.GreatestStrength);
    reader.into(record.profile.SecondaryStrength);
    reader.into(record.profile.DecisionMethod);
    reader.into(record.profile.StaminaLevel);
    return record;
}

// Visits records in file order, stopping at the first one that cannot be read.
void forEachHistoryRecord(std::string_view content, const std::function<void(const HistoryRecord&)>& visit)
{
    RecordReader reader(content);
    while (auto record = HistoryRecord::read(reader))
        visit(*record);
}

namespace {

    enum class Match { First, Last };

    std::optional<HistoryRecord> recordOf(std::string_view content, std::string_view personId, Match which)
    {
        RecordReader reader(content);
        std::optional<HistoryRecord> found;
        // For an identifier at records 2 and 5, Last keeps overwriting and ends with record 5,
        // while First breaks at record 2.
        while (auto record = HistoryRecord::read(reader)) {
            if (record->PersonId != personId)
                continue;
            found = std::move(record);
            if (which == Match::First)
                break;
        }
        return found;
    }

} // namespace

std::optional<HistoryRecord> lastRecordOf(std::string_view content, std::string_view personId)
{
    return recordOf(content, personId, Match::Last);
}

std::optional<HistoryRecord> firstRecordOf(std::string_view content, std::string_view personId)
{
    return recordOf(content, personId, Match::First);
}

} // namespace tav
