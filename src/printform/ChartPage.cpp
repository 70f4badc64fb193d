/*
 * Builds the chart page: one chart holding every profile, then each profile set out in words
 * beneath it. Legends appear only when more than one profile shares the chart.
 */
#include "printform/ChartPage.h"

#include "codec/Cp1252.h"
#include "questionnaire/CodeReading.h"
#include "questionnaire/ProfileWords.h"
#include "textlib/TAVRoutines.h"

namespace tav {

std::vector<std::string> profileInWords(const ChartedProfile& charted, bool named)
{
    const Profile& profile = charted.profile;
    std::vector<std::string> words;
    if (named)
        words.push_back(upperCase(charted.legend));
    words.push_back("CLEP RATING: " + spacedCode(profile.ClepCode));
    words.push_back("GREATEST CHARACTERISTIC: " + profile.GreatestLetter
        + "     SECONDARY CHARACTERISTIC: " + profile.SecondaryLetter);
    // A value the evaluation does not carry is left out, not printed as 0.
    std::string method;
    if (const std::string word = decisionWord(profile.DecisionMethod); !word.empty())
        method = "DECISION METHOD: " + word;
    // Only a stamina level of 1 to 4 is printed, and any other value counts as not carried. It
    // shares the decision method's line, five spaces apart, and the gap is added only when a
    // method came first.
    if (profile.StaminaLevel >= 1 && profile.StaminaLevel <= 4)
        method += (method.empty() ? "" : "     ") + std::string("STAMINA LEVEL: ")
            + signedNumber(profile.StaminaLevel);
    if (!method.empty())
        words.push_back(method);
    return words;
}

void printChartPage(
    TAVRoutines& tav, const std::vector<ChartedProfile>& profiles, const std::function<void()>& heading)
{
    heading();
    tav.centredLine("PROFILE CHART");
    tav.blankLines(2);
    tav.profileChart(profileChart(profiles));
    for (const ChartedProfile& profile : profiles) {
        tav.blankLines();
        // When the chart holds a single profile, its legend line is left out.
        for (const std::string& line : profileInWords(profile, profiles.size() > 1)) {
            tav.blankLines();
            tav.centredLine(line);
        }
    }
    tav.pageBreak();
}

} // namespace tav
