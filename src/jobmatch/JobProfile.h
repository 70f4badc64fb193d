#pragma once

#include "questionnaire/Scoring.h"
#include "records/HistoryRecord.h"

#include <optional>
#include <string>
#include <string_view>

namespace tav {

// Holds the last job scored, for the job report; replaced by the next one.
inline constexpr const char* JobProfileFile = "JOB.DAT";

// A job rated like a person: its profile and its title. A job has no
// identifier, no name and no history.
struct JobProfile {
    Profile profile;
    std::string JobTitle;

    static JobProfile from(const PrimaryScore& score, std::string jobTitle);
    // One line of 8 fields: the code, both characteristics with their
    // strengths, decision method, stamina level and title.
    std::string encode() const;
    // nullopt when the content holds fewer than 8 fields.
    static std::optional<JobProfile> read(std::string_view content);
    bool operator==(const JobProfile&) const = default;
};

class Files;

// The job profile a file holds (JOB.DAT when none is named); nullopt when it
// is missing or incomplete.
std::optional<JobProfile> readJobProfile(Files& files, const std::string& path = JobProfileFile);

} // namespace tav
