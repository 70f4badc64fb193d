/*
 * Writes and reads the stress working record as two record lines: the nine text fields, then the
 * four numbers, in the order readFields reads them back. of() builds the record from a person
 * found in the history and the freshly scored stress profile, with both strengths zeroed. read()
 * is lenient, for showing, and readWhole() is strict, for printing. Both share readFields, which
 * judges completeness by the last field alone.
 */
#include "stress/StressWorkingRecord.h"

#include "codec/RecordCodec.h"

namespace tav {

namespace {

    // The profile as the record keeps it: without strengths.
    Profile withoutStrengths(Profile profile)
    {
        // encode writes neither strength, so zeroing them here makes a new record agree with the
        // one read back from its encoding.
        profile.GreatestStrength = 0;
        profile.SecondaryStrength = 0;
        return profile;
    }

} // namespace

StressWorkingRecord StressWorkingRecord::of(
    const HistoryRecord& person, const Profile& stress, const std::string& today)
{
    return {person.PersonId, withoutStrengths(person.profile), withoutStrengths(stress), today,
        person.PersonName};
}

std::string StressWorkingRecord::encode() const
{
    // First line: nine text fields, the identifier and both codes with their letters, then the
    // date and the name.
    const std::string profiles = RecordLine()
                                     .text(PersonId)
                                     .text(primary.ClepCode)
                                     .text(primary.GreatestLetter)
                                     .text(primary.SecondaryLetter)
                                     .text(stress.ClepCode)
                                     .text(stress.GreatestLetter)
                                     .text(stress.SecondaryLetter)
                                     .text(EvaluationDate)
                                     .text(PersonName)
                                     .finish();
    // Second line: four numbers, which bring the total to 13. Each decision method is followed by
    // its stamina level.
    const std::string methods = RecordLine()
                                    .number(primary.DecisionMethod)
                                    .number(primary.StaminaLevel)
                                    .number(stress.DecisionMethod)
                                    .number(stress.StaminaLevel)
                                    .finish();
    return profiles + methods;
}

namespace {

    // Reads the fields in their order as far as they go; whether all were there.
    bool readFields(std::string_view content, StressWorkingRecord& record)
    {
        RecordReader reader(content);
        // The chained reads fill what they can; the result of the chain is not checked here.
        reader.into(record.PersonId)
            .into(record.primary.ClepCode)
            .into(record.primary.GreatestLetter)
            .into(record.primary.SecondaryLetter)
            .into(record.stress.ClepCode)
            .into(record.stress.GreatestLetter)
            .into(record.stress.SecondaryLetter)
            .into(record.EvaluationDate)
            .into(record.PersonName)
            .into(record.primary.DecisionMethod)
            .into(record.primary.StaminaLevel)
            .into(record.stress.DecisionMethod);
        // Completeness rests on the 13th field, the stress stamina level, being read as a number.
        auto last = reader.number();
        if (!last)
            return false;
        record.stress.StaminaLevel = *last;
        return true;
    }

} // namespace

StressWorkingRecord StressWorkingRecord::read(std::string_view content)
{
    StressWorkingRecord record;
    // The completeness flag is dropped, so a short record comes back with whatever fields were
    // read.
    readFields(content, record);
    return record;
}

std::optional<StressWorkingRecord> StressWorkingRecord::readWhole(std::string_view content)
{
    StressWorkingRecord record;
    // Unlike read(), any record missing its last number gives nothing at all.
    if (!readFields(content, record))
        return std::nullopt;
    return record;
}

} // namespace tav
