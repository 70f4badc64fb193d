#include "jobmatch/JobProfile.h"

#include "platform/RecordCodec.h"

namespace tav {

JobProfile JobProfile::from(const PrimaryScore& score, std::string jobTitle)
{
    return {Profile::from(score), std::move(jobTitle)};
}

std::string JobProfile::encode() const
{
    return RecordLine()
        .text(profile.ClepCode)
        .text(profile.GreatestLetter)
        .number(profile.GreatestStrength)
        .text(profile.SecondaryLetter)
        .number(profile.SecondaryStrength)
        .number(profile.DecisionMethod)
        .number(profile.StaminaLevel)
        .text(JobTitle)
        .finish();
}

std::optional<JobProfile> JobProfile::read(std::string_view content)
{
    RecordReader reader(content);
    auto code = reader.text();
    auto greatest = reader.text();
    auto greatestStrength = reader.number();
    auto secondary = reader.text();
    auto secondaryStrength = reader.number();
    auto decision = reader.number();
    auto stamina = reader.number();
    auto title = reader.text();
    if (!title)
        return std::nullopt;
    return JobProfile {{std::move(*code), std::move(*greatest), *greatestStrength, std::move(*secondary),
                           *secondaryStrength, *decision, *stamina},
        std::move(*title)};
}

} // namespace tav
