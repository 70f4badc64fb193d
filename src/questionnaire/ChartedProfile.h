#pragma once

#include "codec/Profile.h"
#include "report/ProfileChart.h"

#include <string>
#include <vector>

namespace tav {

// A profile as its chart and the chart page show it.
struct ChartedProfile {
    // Names the profile where a chart shows two ("Self").
    std::string legend;
    Profile profile;
};

inline ChartedProfile charted(const Profile& profile, std::string legend = {})
{
    return {std::move(legend), profile};
}

// The rows of one profile: each pair's bar from the code's letter and digit
// (a "*", a missing digit or a letter of neither side draws no bar; a digit
// past 4 draws the full 4), and the greatest and secondary letters marked
// where a row holds them.
ChartProfile chartProfile(const ChartedProfile& profile);
// The chart of one profile, or of two, the second drawn over the first.
ProfileChart profileChart(const std::vector<ChartedProfile>& profiles);

} // namespace tav
