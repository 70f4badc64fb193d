/*
 * Prints the two-page job match report. Each page starts with a heading that names the page and
 * organisation; page 1 shows the code, characteristics, decision method and stamina, page 2 prints
 * library sections chosen from the code's letters and strengths and from the two characteristics.
 * printJobReport chooses the page order.
 */
#include "jobmatch/JobReport.h"

#include "questionnaire/CodeReading.h"
#include "questionnaire/ProfileWords.h"
#include "textlib/TAVRoutines.h"

#include <map>

namespace tav {
namespace {

    // Only C, L, E or P as greatest letter prints a motivator section; any other adds nothing.
    const std::map<std::string, const char*> GreatestMotivators {
        {"C", "~149"}, {"L", "~150"}, {"E", "~151"}, {"P", "~152"}};
    const std::map<std::string, const char*> SecondaryMotivators {
        {"G", "~153"}, {"S", "~154"}, {"I", "~155"}, {"U", "~156"}};

} // namespace

void printJobPageHeading(TAVRoutines& tav, const std::string& page, const std::string& today)
{
    tav.BeginReportPage();
    // A job report is about a job, so its heading names no person.
    tav.centredLine("   TAV JOB MATCH REPORT     page " + page);
    tav.centredLine("Produced by  " + tav.OrganisationName);
    tav.centredLine(today);
    tav.blankLines();
    // The blank line under the heading counts twice.
    tav.countLines(1);
}

std::vector<std::string> jobBenefitKeys(const JobProfile& job)
{
    // The code is read into letters and strengths by position; this function uses letter positions
    // 0 to 3 and strengths 0 to 2.
    const CodeReading p(job.profile.ClepCode);
    const std::string& g = job.profile.GreatestLetter;
    const auto& l = p.letters;
    const auto& d = p.strengths;
    // Every rule is evaluated up front and each one that holds adds its key, in table order.
    struct Rule {
        bool holds;
        const char* key;
    };
    // "~139" would sit between "~138" and "~140", but no combination selects it.
    const Rule rules[] = {
        {l[0] == 'C' && l[1] == 'L' && d[0] == d[1], "~127"},
        {l[0] == 'C' && l[2] == 'I', "~128"},
        {g == "C", "~129"},
        {l[1] == 'L' && l[0] == 'G', "~130"},
        {g == "L", "~131"},
        {l[1] == 'L' && l[3] == 'U', "~132"},
        {l[1] == 'L' && l[2] == 'E' && d[1] == d[2], "~133"},
        {g == "E", "~134"},
        {l[2] == 'E' && l[3] == 'U', "~135"},
        {g == "P", "~235"},
        {l[3] == 'P' && l[0] == 'C', "~136"},
        {l[3] == 'P' && l[0] == 'G', "~137"},
        {l[0] == 'G' && l[3] == 'U', "~138"},
        {l[0] == 'C' && l[1] == 'S', "~140"},
        {l[1] == 'L' && l[3] == 'P', "~141"},
        {l[2] == 'E' && l[3] == 'P', "~142"},
        {l[2] == 'E' && l[0] == 'G', "~143"},
        {l[3] == 'P' && l[1] == 'S', "~144"},
        {l[0] == 'G' && l[1] == 'S', "~145"},
        {l[0] == 'G' && l[2] == 'I', "~146"},
        {l[1] == 'S' && l[3] == 'U', "~147"},
        {l[2] == 'I' && l[3] == 'U', "~148"},
    };
    // Letters C L I U with equal first two strengths and greatest C give "~127", "~128", "~129",
    // "~132", "~148"; when no rule holds, page 2 prints its heading with no sections.
    std::vector<std::string> keys;
    for (const Rule& rule : rules)
        if (rule.holds)
            keys.push_back(rule.key);
    return keys;
}

std::vector<std::string> jobMotivatorKeys(const JobProfile& job)
{
    std::vector<std::string> keys;
    if (auto it = GreatestMotivators.find(job.profile.GreatestLetter); it != GreatestMotivators.end())
        keys.push_back(it->second);
    if (auto it = SecondaryMotivators.find(job.profile.SecondaryLetter); it != SecondaryMotivators.end())
        keys.push_back(it->second);
    return keys;
}

void printJobManagementPage(TAVRoutines& tav, const JobProfile& job, const std::string& today)
{
    const Profile& profile = job.profile;
    printJobPageHeading(tav, "1", today);
    tav.centredLine("TAVOLIN JOB MATCH REPORT");
    tav.line(" ");
    tav.centredLine("Prepared " + today + " for");
    tav.centredLine("JOB CODE/TITLE: " + job.JobTitle);
    tav.blankLines(3);
    tav.centredLine("CLEP RATING:");
    tav.largeLine(spacedCode(job.profile.ClepCode));
    tav.blankLines();
    tav.centredLine("GREATEST CHARACTERISTIC: " + profile.GreatestLetter);
    tav.blankLines();
    tav.centredLine("SECONDARY CHARACTERISTIC: " + profile.SecondaryLetter);
    tav.blankLines();
    tav.centredLine("DECISION METHOD: " + decisionWord(profile.DecisionMethod));
    tav.blankLines();
    tav.centredLine("STAMINA LEVEL: " + signedNumber(profile.StaminaLevel));
    tav.blankLines(4);
    // The management page ends with its footer and a page break before page 2.
    tav.managementFooter();
    tav.pageBreak();
}

void printJobPage(TAVRoutines& tav, const JobProfile& job, const std::string& today)
{
    printJobPageHeading(tav, "2", today);
    tav.centredLine("THIS JOB WILL BENEFIT FROM:");
    tav.blankLines();
    for (const std::string& key : jobBenefitKeys(job))
        tav.section(key);
    tav.blankLines(2);
    tav.centredLine("LIST THESE JOB MOTIVATORS IN ADVERTISING:");
    tav.blankLines();
    for (const std::string& key : jobMotivatorKeys(job))
        tav.section(key);
    tav.pageBreak();
}

// reverse prints page 2 first; each page keeps its own page number in the heading.
void printJobReport(TAVRoutines& tav, const JobProfile& job, bool reverse, const std::string& today)
{
    if (reverse) {
        printJobPage(tav, job, today);
        printJobManagementPage(tav, job, today);
    } else {
        printJobManagementPage(tav, job, today);
        printJobPage(tav, job, today);
    }
}

} // namespace tav
