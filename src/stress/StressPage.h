#pragma once

#include "questionnaire/CodeReading.h"
#include "stress/StressWorkingRecord.h"

#include <string>
#include <vector>

namespace tav {

class TAVRoutines;

// What the stress page compares: the working record and the letters and
// strength digits of both codes.
struct StressProfiles {
    StressWorkingRecord record;
    CodeReading primary; // ClepCode
    CodeReading stress; // record.stress.ClepCode

    explicit StressProfiles(StressWorkingRecord working);
};

// Whether the greatest and the secondary characteristic held: "~102" both,
// "~103" the greatest only, "~104" the secondary only, "~105" neither.
std::string characteristicsKey(const StressProfiles& profiles);
// For each pair, in rule order, the section for a scale that kept its letter
// and strength, grew stronger, or turned into its opposite. A letter that
// only weakened selects nothing.
std::vector<std::string> scaleKeys(const StressProfiles& profiles);
// How the decision method moved, from the primary to the stress method;
// "~179" when they are equal, empty for an unequal pair outside 1 to 4.
std::string decisionMoveKey(long primaryMethod, long stressMethod);

// The stress report's management page, from its heading to its page break.
// The caller's report run sets the output, the primary library and the person
// the heading names (the record's identifier, the current person's name), and
// finishes the report.
void printStressReport(TAVRoutines& tav, const StressProfiles& profiles);

} // namespace tav
