#pragma once

#include "platform/ProfileChart.h"

#include <string>
#include <vector>

namespace tav {

// A profile as its chart and the chart page show it.
struct ChartedProfile {
    // Names the profile where a chart shows two ("Self").
    std::string legend;
    std::string ClepCode;
    std::string GreatestLetter;
    std::string SecondaryLetter;
    // 0 where the evaluation does not carry it.
    long DecisionMethod = 0;
    long StaminaLevel = 0;
};

// The rows of one profile: each pair's bar from the code's letter and digit
// (a "*", a missing digit or a letter of neither side draws no bar; a digit
// past 4 draws the full 4), and the greatest and secondary letters marked
// where a row holds them.
ChartProfile chartProfile(const ChartedProfile& profile);
// The chart of one profile, or of two, the second drawn over the first.
ProfileChart profileChart(const std::vector<ChartedProfile>& profiles);

} // namespace tav
