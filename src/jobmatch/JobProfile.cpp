/*
 * Builds a job profile from a score and the typed title, encodes it as one record line, the
 * profile's fields followed by the title, and reads such a line back.
 */
#include "jobmatch/JobProfile.h"

#include "codec/RecordCodec.h"
#include "platform/Files.h"

namespace tav {

JobProfile JobProfile::from(const PrimaryScore& score, std::string jobTitle)
{
    return {score.profile, std::move(jobTitle)};
}

std::string JobProfile::encode() const
{
    RecordLine line;
    profile.encodeInto(line);
    return line.text(JobTitle).finish();
}

std::optional<JobProfile> JobProfile::read(std::string_view content)
{
    RecordReader reader(content);
    auto profile = Profile::read(reader);
    auto title = reader.text();
    if (!title)
        return std::nullopt;
    // The title is read only after the profile's fields, so a missing title yields nullopt.
    return JobProfile {std::move(*profile), std::move(*title)};
}

std::optional<JobProfile> readJobProfile(Files& files, const std::string& path)
{
    const std::optional<std::string> content = files.read(path);
    // A file that cannot be read gives nullopt without parsing.
    return content ? JobProfile::read(*content) : std::nullopt;
}

} // namespace tav
