/*
 * Turns each charted profile into chart rows. For each row, the code reading of the profile's code
 * picks the left or right letter of that pair and gives a bar length capped at ChartScale. The
 * greatest and secondary letters are then marked. profileChart does this for each profile, in
 * order.
 */
#include "questionnaire/ChartedProfile.h"

#include "questionnaire/CodeReading.h"

#include <algorithm>

namespace tav {
namespace {

    void mark(ChartProfile& chart, const std::string& letter, ChartMark mark)
    {
        // A name that is not one character marks nothing.
        if (letter.size() != 1)
            return;
        // Both sides of every row are checked, so the letter is marked wherever it appears.
        for (std::size_t i = 0; i < ChartRows; ++i) {
            if (LeftLetters[i] == letter[0])
                chart.rows[i].leftMark = mark;
            if (RightLetters[i] == letter[0])
                chart.rows[i].rightMark = mark;
        }
    }

} // namespace

ChartProfile chartProfile(const ChartedProfile& charted)
{
    const Profile& profile = charted.profile;
    ChartProfile chart {
        charted.legend, profile.ClepCode, profile.GreatestLetter, profile.SecondaryLetter, {}};
    const CodeReading reading(profile.ClepCode);
    for (std::size_t i = 0; i < ChartRows; ++i) {
        ChartRow& row = chart.rows[i];
        if (reading.letters[i] == LeftLetters[i])
            row.side = ChartSide::Left;
        else if (reading.letters[i] == RightLetters[i])
            row.side = ChartSide::Right;
        // A row with no side gets length 0, and any other row gets its strength capped at
        // ChartScale.
        row.length = row.side == ChartSide::None ? 0 : std::min(reading.strengths[i], ChartScale);
    }
    // Should one letter be named both, the greatest mark shows.
    mark(chart, profile.SecondaryLetter, ChartMark::Secondary);
    // Marked after the secondary letter, so it overwrites that mark on a shared letter.
    mark(chart, profile.GreatestLetter, ChartMark::Greatest);
    return chart;
}

ProfileChart profileChart(const std::vector<ChartedProfile>& profiles)
{
    ProfileChart chart;
    for (const ChartedProfile& profile : profiles)
        chart.profiles.push_back(chartProfile(profile));
    return chart;
}

} // namespace tav
