#pragma once

#include "records/HistoryRecord.h"

#include <optional>
#include <string>
#include <string_view>

namespace tav {

// The stress hand-over in "History.tmp": the person's primary profile beside
// the profile of the stress ratings. 13 fields on two lines; the strengths of
// the characteristics are not kept, neither primary nor stress, and stay 0.
struct StressWorkingRecord {
    std::string PersonId;
    // The person as he sees himself: his primary profile.
    Profile primary;
    // The person as others see him: the profile of the stress ratings.
    Profile stress;
    std::string EvaluationDate;
    std::string PersonName;

    // The record for a person found in the history and the profile of the
    // stress ratings just scored, dated today.
    static StressWorkingRecord of(
        const HistoryRecord& person, const Profile& stress, const std::string& today);

    std::string encode() const;
    // Reads what is there; missing fields stay empty (or 0).
    static StressWorkingRecord read(std::string_view content);
    // The record only when all 13 fields are there.
    static std::optional<StressWorkingRecord> readWhole(std::string_view content);
    bool operator==(const StressWorkingRecord&) const = default;
};

} // namespace tav
