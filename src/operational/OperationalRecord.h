#pragma once

#include <string>
#include <string_view>

namespace tav {

inline constexpr const char* OperationalWorkingFile = "Tempfile.dat";

// EvaluationKind: answered for a person in the history file, or for a job.
inline constexpr const char* IndividualEvaluation = "I";
inline constexpr const char* JobEvaluation = "J";

// The hand-over from the operational questionnaire to its report: one line of
// four fields in "Tempfile.dat".
struct OperationalRecord {
    long OperationalRating = 0;
    // The identifier box as typed; empty or stale in a job evaluation.
    std::string PersonId;
    // The person's name, or the job's name or code.
    std::string PersonName;
    std::string EvaluationKind;

    std::string encode() const;
    // Reads what is there; fields after a missing one stay empty (or 0).
    static OperationalRecord read(std::string_view content);
    bool operator==(const OperationalRecord&) const = default;
};

} // namespace tav
