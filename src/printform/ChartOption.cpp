/*
 * Shows a print form's profile chart and, when the box is ticked, prints the chart page on
 * whichever side of the report's pages keeps the stacked sheets in reading order.
 */
#include "printform/ChartOption.h"

#include "printform/ChartPage.h"

namespace tav {

ChartOption::ChartOption(Form& form)
    : picProfileChart(form, "picProfileChart")
    , chkProfileChart(form, "chkProfileChart", "Include profile &chart")
{
}

void ChartOption::show(const std::vector<ChartedProfile>& profiles)
{
    picProfileChart.setChart(profileChart(profiles));
}

void ChartOption::printReport(TAVRoutines& tav, bool reverse, const std::vector<ChartedProfile>& profiles,
    const std::function<void()>& heading, const std::function<void()>& pages) const
{
    // The box is read once, so both checks see the same state.
    const bool chart = chkProfileChart.checked();
    if (chart && reverse)
        printChartPage(tav, profiles, heading);
    pages();
    if (chart && !reverse)
        printChartPage(tav, profiles, heading);
}

} // namespace tav
