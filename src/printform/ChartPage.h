#pragma once

#include "questionnaire/ChartedProfile.h"

#include <functional>
#include <string>
#include <vector>

namespace tav {

class TAVRoutines;

// One profile in words, as the chart page prints it under the chart: the
// legend in capitals (when the page shows two profiles), the code, the
// characteristics, and the decision method and stamina level where the
// evaluation carries them.
std::vector<std::string> profileInWords(const ChartedProfile& profile, bool named);

// The chart page: the form's page heading, the title "PROFILE CHART", the
// chart and each profile in words, then a page break. The caller's report run
// sets the output and finishes the report.
void printChartPage(
    TAVRoutines& tav, const std::vector<ChartedProfile>& profiles, const std::function<void()>& heading);

} // namespace tav
