#pragma once

#include "forms/Controls.h"
#include "questionnaire/ChartedProfile.h"

#include <functional>
#include <vector>

namespace tav {

class TAVRoutines;

// A print form's profile chart: the chart shown beside the form's controls
// (picProfileChart) and the box "Include profile chart" (chkProfileChart),
// clear when the form opens, that adds the chart page to the report.
class ChartOption {
public:
    explicit ChartOption(Form& form);

    // Shows the profiles in the form's chart.
    void show(const std::vector<ChartedProfile>& profiles);

    // The report's pages and, when the box is ticked, the chart page: after
    // them, or before them in reverse order, so that the stack of sheets
    // reads the same either way. heading prints the chart page's heading.
    void printReport(TAVRoutines& tav, bool reverse, const std::vector<ChartedProfile>& profiles,
        const std::function<void()>& heading, const std::function<void()>& pages) const;

    ChartBox picProfileChart;
    CheckBox chkProfileChart;
};

} // namespace tav
