#include "stress/StressWorkingRecord.h"

#include "platform/RecordCodec.h"

namespace tav {

StressWorkingRecord StressWorkingRecord::of(
    const HistoryRecord& person, const Profile& stress, const std::string& today)
{
    const Profile& primary = person.profile;
    StressWorkingRecord record;
    record.PersonId = person.PersonId;
    record.ClepCode = primary.ClepCode;
    record.GreatestLetter = primary.GreatestLetter;
    record.SecondaryLetter = primary.SecondaryLetter;
    record.StressCode = stress.ClepCode;
    record.StressGreatest = stress.GreatestLetter;
    record.StressSecondary = stress.SecondaryLetter;
    record.EvaluationDate = today;
    record.PersonName = person.PersonName;
    record.DecisionMethod = primary.DecisionMethod;
    record.StaminaLevel = primary.StaminaLevel;
    record.StressDecisionMethod = stress.DecisionMethod;
    record.StressStaminaLevel = stress.StaminaLevel;
    return record;
}

Profile StressWorkingRecord::primaryProfile() const
{
    return {ClepCode, GreatestLetter, 0, SecondaryLetter, 0, DecisionMethod, StaminaLevel};
}

Profile StressWorkingRecord::stressProfile() const
{
    return {StressCode, StressGreatest, 0, StressSecondary, 0, StressDecisionMethod, StressStaminaLevel};
}

std::string StressWorkingRecord::encode() const
{
    const std::string profiles = RecordLine()
                                     .text(PersonId)
                                     .text(ClepCode)
                                     .text(GreatestLetter)
                                     .text(SecondaryLetter)
                                     .text(StressCode)
                                     .text(StressGreatest)
                                     .text(StressSecondary)
                                     .text(EvaluationDate)
                                     .text(PersonName)
                                     .finish();
    const std::string methods = RecordLine()
                                    .number(DecisionMethod)
                                    .number(StaminaLevel)
                                    .number(StressDecisionMethod)
                                    .number(StressStaminaLevel)
                                    .finish();
    return profiles + methods;
}

namespace {

    // Reads the fields in their order as far as they go; whether all were there.
    bool readFields(std::string_view content, StressWorkingRecord& record)
    {
        RecordReader reader(content);
        reader.into(record.PersonId)
            .into(record.ClepCode)
            .into(record.GreatestLetter)
            .into(record.SecondaryLetter)
            .into(record.StressCode)
            .into(record.StressGreatest)
            .into(record.StressSecondary)
            .into(record.EvaluationDate)
            .into(record.PersonName)
            .into(record.DecisionMethod)
            .into(record.StaminaLevel)
            .into(record.StressDecisionMethod);
        auto last = reader.number();
        if (!last)
            return false;
        record.StressStaminaLevel = *last;
        return true;
    }

} // namespace

StressWorkingRecord StressWorkingRecord::read(std::string_view content)
{
    StressWorkingRecord record;
    readFields(content, record);
    return record;
}

std::optional<StressWorkingRecord> StressWorkingRecord::readWhole(std::string_view content)
{
    StressWorkingRecord record;
    if (!readFields(content, record))
        return std::nullopt;
    return record;
}

} // namespace tav
