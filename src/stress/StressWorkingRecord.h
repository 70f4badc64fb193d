#pragma once

#include "records/HistoryRecord.h"

#include <optional>
#include <string>
#include <string_view>

namespace tav {

// The stress hand-over in "History.tmp": the person's primary profile beside
// the profile of the stress ratings. 13 fields on two lines; the strengths of
// the characteristics are not kept, neither primary nor stress.
struct StressWorkingRecord {
    std::string PersonId;
    std::string ClepCode;
    std::string GreatestLetter;
    std::string SecondaryLetter;
    std::string StressCode;
    std::string StressGreatest;
    std::string StressSecondary;
    std::string EvaluationDate;
    std::string PersonName;
    long DecisionMethod = 0;
    long StaminaLevel = 0;
    long StressDecisionMethod = 0;
    long StressStaminaLevel = 0;

    // The record for a person found in the history and the profile of the
    // stress ratings just scored, dated today.
    static StressWorkingRecord of(
        const HistoryRecord& person, const Profile& stress, const std::string& today);

    // Both profiles, their strengths 0.
    Profile primaryProfile() const;
    Profile stressProfile() const;

    std::string encode() const;
    // Reads what is there; missing fields stay empty (or 0).
    static StressWorkingRecord read(std::string_view content);
    // The record only when all 13 fields are there.
    static std::optional<StressWorkingRecord> readWhole(std::string_view content);
    bool operator==(const StressWorkingRecord&) const = default;
};

} // namespace tav
