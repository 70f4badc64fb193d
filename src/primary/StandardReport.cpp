/*
 * Prints the standard report as text sections picked by key from the profile's letters, pair
 * strengths, decision method and stamina. ReportProfile reads the letters and strengths out of the
 * CLEP code. The tables map a greatest or secondary letter, a pattern of the four pair letters, or
 * a number to a section key, and a value with no entry simply adds no section. printStandardReport
 * orders the pages: the summary then pages 1 to 4, pages 4 to 1 then the summary when reversed, or
 * the summary alone.
 */
#include "primary/StandardReport.h"

#include "questionnaire/CodeReading.h"
#include "questionnaire/ProfileWords.h"
#include "report/PairLetters.h"
#include "textlib/TAVRoutines.h"

#include <map>

namespace tav {
namespace {

    // The key of a section chosen by one letter, or none for another letter.
    void sectionFor(
        TAVRoutines& tav, const std::string& letter, const std::map<std::string, const char*>& keys)
    {
        // A letter missing from the map prints nothing, for example a greatest letter of "G"
        // looked up in a greatest table.
        if (auto it = keys.find(letter); it != keys.end())
            tav.section(it->second);
    }

    const std::map<std::string, const char*> GreatestPageOne {
        {"C", "~001"}, {"L", "~002"}, {"E", "~003"}, {"P", "~004"}};
    const std::map<std::string, const char*> SecondaryPageOne {
        {"G", "~005"}, {"S", "~006"}, {"I", "~007"}, {"U", "~008"}};
    const std::map<std::string, const char*> GreatestMotivation {
        {"C", "~063"}, {"L", "~064"}, {"E", "~065"}, {"P", "~066"}};
    const std::map<std::string, const char*> SecondaryMotivation {
        {"G", "~067"}, {"S", "~068"}, {"I", "~069"}, {"U", "~070"}};
    const std::map<std::string, const char*> GreatestDemotivation {
        {"C", "~071"}, {"L", "~072"}, {"E", "~073"}, {"P", "~074"}};
    const std::map<std::string, const char*> SummaryMotivation {
        {"C", "~181"}, {"L", "~182"}, {"E", "~183"}, {"P", "~184"}};
    const std::map<std::string, const char*> SummarySecondaryMotivation {
        {"G", "~185"}, {"S", "~186"}, {"I", "~187"}, {"U", "~188"}};
    const std::map<std::string, const char*> SummaryDemotivation {
        {"C", "~189"}, {"L", "~190"}, {"E", "~191"}, {"P", "~192"}};

    // Index 0 is never used; callers check that the value is 1 to 4 before indexing.
    const char* const DecisionKeys[5] = {nullptr, "~097", "~096", "~095", "~094"};
    const char* const StaminaKeys[5] = {nullptr, "~089", "~090", "~091", "~092"};

    struct PatternRule {
        char greatest;
        char l1, l2, l3, l4; // '.' for any
        ManagementPattern keys;
    };

    // The first rule that fits wins. For example, greatest C with letters C S E P fails rules 1 to
    // 3 on the second or third letter, skips the L, E and P rules, and matches the last rule.
    constexpr PatternRule Patterns[] = {
        {'C', 'C', 'L', 'E', '.', {"~193", "~076"}},
        {'C', 'C', 'L', 'I', '.', {"~194", "~077"}},
        {'C', 'C', 'S', 'I', '.', {"~195", "~078"}},
        {'L', 'C', 'L', 'E', '.', {"~196", "~079"}},
        {'L', 'G', 'L', 'E', '.', {"~197", "~080"}},
        {'L', 'C', 'L', 'I', '.', {"~198", "~081"}},
        {'L', 'G', 'L', 'I', '.', {"~199", "~082"}},
        {'E', 'C', '.', 'E', '.', {"~200", "~083"}},
        {'E', 'G', '.', 'E', '.', {"~201", "~084"}},
        {'P', '.', '.', 'E', 'P', {"~202", "~085"}},
        {'P', '.', '.', 'I', 'P', {"~203", "~086"}},
        {'C', 'C', 'S', 'E', '.', {"~204", "~087"}},
    };

    // Row is pair*2 for the pair's left letter and pair*2+1 for the right one; the column is
    // strength minus 1.
    const char* const PersonalityKeys[8][4] = {
        {"~009", "~010", "~011", "~012"},
        {"~013", "~014", "~015", "~016"},
        {"~017", "~018", "~019", "~020"},
        {"~021", "~022", "~023", "~024"},
        {"~025", "~026", "~027", "~028"},
        {"~029", "~030", "~031", "~032"},
        {"~033", "~034", "~035", "~036"},
        {"~037", "~038", "~039", "~040"},
    };

} // namespace

// Letters and strengths come from the CLEP code rather than from the greatest and secondary
// fields.
ReportProfile::ReportProfile(WorkingRecord working)
    : record(std::move(working))
{
    const CodeReading reading(record.profile.ClepCode);
    letters = reading.letters;
    strengths = reading.strengths;
}

std::string ReportProfile::spacedCode() const
{
    return tav::spacedCode(record.profile.ClepCode);
}

std::optional<ManagementPattern> managementPattern(const ReportProfile& profile)
{
    const std::string& g = profile.greatest();
    // An empty or longer greatest text gives no pattern.
    if (g.size() != 1)
        return std::nullopt;
    auto fits = [](char want, char have) { return want == '.' || want == have; };
    for (const PatternRule& rule : Patterns) {
        const auto& l = profile.letters;
        if (rule.greatest == g[0] && fits(rule.l1, l[0]) && fits(rule.l2, l[1]) && fits(rule.l3, l[2])
            && fits(rule.l4, l[3]))
            return rule.keys;
    }
    return std::nullopt;
}

// For pair 1 with the right letter at strength 3, the key is PersonalityKeys[3][2], "~023". A pair
// whose strength lies outside 1 to 4 adds no key.
std::vector<std::string> personalityKeys(const ReportProfile& profile)
{
    std::vector<std::string> keys;
    for (std::size_t pair = 0; pair < 4; ++pair) {
        const int strength = profile.strengths[pair];
        if (strength < 1 || strength > 4)
            continue;
        const std::size_t letter = pair * 2 + (profile.letters[pair] == LeftLetters[pair] ? 0 : 1);
        keys.push_back(PersonalityKeys[letter][strength - 1]);
    }
    return keys;
}

// Every rule that holds adds its key in table order. "~047" is listed twice, but the two rules
// need different greatest letters, so it is added at most once.
std::vector<std::string> performanceKeys(const ReportProfile& p)
{
    const std::string& g = p.greatest();
    const std::string& s = p.secondary();
    const auto& l = p.letters;
    const auto& d = p.strengths;
    struct Rule {
        bool holds;
        const char* key;
    };
    const Rule rules[] = {
        {l[0] == 'C' && l[1] == 'L' && d[0] == d[1], "~041"},
        {g == "C", "~043"},
        {g == "L", "~045"},
        {g == "E", "~048"},
        {g == "P", "~50b"},
        {g == "C" && l[2] == 'I', "~042"},
        {l[0] == 'C' && l[1] == 'S', "~054"},
        {s == "G" && l[3] == 'U', "~052"},
        {l[0] == 'G' && l[1] == 'S', "~059"},
        {l[0] == 'G' && l[2] == 'I', "~060"},
        {g == "L" && l[0] == 'G', "~044"},
        {g == "L" && l[3] == 'U', "~046"},
        {g == "L" && l[2] == 'E' && d[1] == d[2], "~047"},
        {l[1] == 'L' && l[3] == 'P', "~055"},
        {l[1] == 'S' && l[3] == 'U', "~061"},
        {g == "E" && l[1] == 'L' && d[1] == d[2], "~047"},
        {g == "E" && l[3] == 'U', "~049"},
        {l[2] == 'E' && l[3] == 'P', "~056"},
        {l[2] == 'E' && l[0] == 'G', "~057"},
        {l[2] == 'I' && l[3] == 'U', "~062"},
        {g == "P" && l[0] == 'C', "~050"},
        {g == "P" && l[0] == 'G', "~051"},
        {l[3] == 'P' && l[1] == 'S', "~058"},
        {s == "U" && l[0] == 'G', "~053"},
    };
    std::vector<std::string> keys;
    for (const Rule& rule : rules)
        if (rule.holds)
            keys.push_back(rule.key);
    return keys;
}

void printSummaryPage(TAVRoutines& tav, const ReportProfile& p, const std::string& today)
{
    const WorkingRecord& r = p.record;
    // Counting from the page top is set before the page begins.
    tav.countFromPageTop();
    tav.BeginReportPage();
    tav.centredLine("TAVOLIN EVALUATIVE REPORT");
    tav.centredLine("Produced by  " + tav.OrganisationName);
    tav.blankLines();
    tav.centredLine("Prepared " + today + " for");
    tav.blankLines();
    tav.centredLine(r.PersonName);
    tav.centredLine("SSN/ID#: " + r.PersonId);
    tav.blankLines();
    tav.centredLine("JOB CODE/TITLE: " + r.JobTitle);
    tav.centredLine("CLEP RATING:");
    tav.blankLines(3);
    tav.largeLine(p.spacedCode());
    tav.blankLines(3);
    tav.centredLine(
        "GREATEST CHARACTERISTIC: " + p.greatest() + "     SECONDARY CHARACTERISTIC: " + p.secondary());
    tav.blankLines(3);
    tav.centredLine("DECISION METHOD: " + decisionWord(r.profile.DecisionMethod)
        + "     STAMINA LEVEL: " + signedNumber(r.profile.StaminaLevel));
    tav.blankLines(3);
    tav.line("MOTIVATIONAL FACTORS:");
    sectionFor(tav, p.greatest(), SummaryMotivation);
    sectionFor(tav, p.secondary(), SummarySecondaryMotivation);
    tav.blankLines(2);
    tav.line("DEMOTIVATIONAL FACTORS:");
    sectionFor(tav, p.greatest(), SummaryDemotivation);
    tav.blankLines(2);
    tav.line("MANAGEMENT METHOD:");
    if (auto pattern = managementPattern(p))
        tav.section(pattern->summaryKey);
    tav.blankLines(5);
    tav.managementFooter();
    // The fine print is set at size 8, then size 10 is restored to match what print set.
    tav.setFontSize(8);
    tav.centredLine(std::string(22, ' ') + tav.FinePrintText);
    tav.setFontSize(10);
    tav.pageBreak();
}

void printTraitPage(TAVRoutines& tav, const ReportProfile& p, int page)
{
    // Page 4 and any other number print the performance page.
    tav.PrintPageHeading("   TAVOLIN     page ", std::to_string(page), "    ");
    const WorkingRecord& r = p.record;
    switch (page) {
    case 1:
        tav.centredLine("GREATEST CHARACTERISTIC");
        tav.blankLines();
        sectionFor(tav, p.greatest(), GreatestPageOne);
        tav.blankLines();
        tav.centredLine("SECONDARY CHARACTERISTIC");
        tav.blankLines();
        sectionFor(tav, p.secondary(), SecondaryPageOne);
        break;
    case 2:
        tav.section("~075");
        if (auto pattern = managementPattern(p))
            tav.section(pattern->pageTwoKey);
        tav.blankLines(2);
        tav.section("~093");
        // The range check keeps the DecisionKeys index within 1 to 4.
        if (r.profile.DecisionMethod >= 1 && r.profile.DecisionMethod <= 4)
            tav.section(DecisionKeys[r.profile.DecisionMethod]);
        tav.blankLines(2);
        tav.section("~088");
        if (r.profile.StaminaLevel >= 1 && r.profile.StaminaLevel <= 4)
            tav.section(StaminaKeys[r.profile.StaminaLevel]);
        break;
    case 3:
        tav.centredLine("PERSONALITY CHARACTERISTICS");
        tav.blankLines();
        for (const std::string& key : personalityKeys(p))
            tav.section(key);
        tav.blankLines();
        break;
    default:
        tav.centredLine("PERFORMANCE CHARACTERISTICS");
        for (const std::string& key : performanceKeys(p))
            tav.section(key);
        tav.blankLines(2);
        tav.centredLine("MOTIVATIONAL FACTORS");
        sectionFor(tav, p.greatest(), GreatestMotivation);
        sectionFor(tav, p.secondary(), SecondaryMotivation);
        tav.blankLines();
        tav.centredLine("DEMOTIVATIONAL FACTORS");
        sectionFor(tav, p.greatest(), GreatestDemotivation);
        break;
    }
    tav.pageBreak();
}

void printStandardReport(
    TAVRoutines& tav, const ReportProfile& profile, const std::string& today, StandardPages pages)
{
    // Reverse prints the trait pages backwards and the summary last.
    if (pages == StandardPages::Reverse) {
        for (int page = 4; page >= 1; --page)
            printTraitPage(tav, profile, page);
        printSummaryPage(tav, profile, today);
        return;
    }
    printSummaryPage(tav, profile, today);
    if (pages == StandardPages::Forward)
        for (int page = 1; page <= 4; ++page)
            printTraitPage(tav, profile, page);
}

} // namespace tav
