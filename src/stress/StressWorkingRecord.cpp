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

StressWorkingRecord StressWorkingRecord::read(std::string_view content)
{
    RecordReader reader(content);
    StressWorkingRecord record;
    reader.into(record.PersonId);
    reader.into(record.ClepCode);
    reader.into(record.GreatestLetter);
    reader.into(record.SecondaryLetter);
    reader.into(record.StressCode);
    reader.into(record.StressGreatest);
    reader.into(record.StressSecondary);
    reader.into(record.EvaluationDate);
    reader.into(record.PersonName);
    reader.into(record.DecisionMethod);
    reader.into(record.StaminaLevel);
    reader.into(record.StressDecisionMethod);
    reader.into(record.StressStaminaLevel);
    return record;
}

std::optional<HistoryRecord> lookUpPerson(std::string_view history, std::string_view typedId)
{
    if (typedId.size() < 9)
        return std::nullopt;
    return lastRecordOf(history, typedId.substr(0, 9));
}

} // namespace tav
