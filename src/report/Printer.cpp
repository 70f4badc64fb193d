/*
 * Draws a chart as text when a printer has no picture support, centring chartText's lines within
 * the reserved ChartColumns-wide area.
 */
#include "report/Printer.h"

#include "report/ProfileChart.h"

namespace tav {

void Printer::drawChart(const ProfileChart& chart, int column, int lines)
{
    const int centred = column + ChartColumns / 2 - static_cast<int>(ChartTextWidth / 2);
    const std::vector<std::string> text = chartText(chart);
    for (int printed = 0; printed < lines; ++printed) {
        const auto at = static_cast<std::size_t>(printed);
        // Missing or empty lines still print a blank, so exactly `lines` lines advance.
        if (at < text.size() && !text[at].empty())
            print(centred, text[at], true);
        else
            print(column, " ", true);
    }
}

} // namespace tav
