/*
 * Scores how a person's code fits a job's, pair by pair, and prints the resulting page.
 * pairPosition places each pair of a code on a signed scale. personJobFit turns the two positions
 * of each pair into a distance, a fit, a level and the side the person leans towards, then
 * averages the four fits and picks a band. The key functions map the band and each pair's result
 * to library paragraphs, which printFitPage prints. fitJson writes the same result as JSON, and
 * latestPrimaryRecord finds the person the page is printed for.
 */
#include "jobmatch/PersonJobFit.h"

#include "codec/Cp1252.h"
#include "platform/HistoryStore.h"
#include "platform/LineBlocks.h"
#include "questionnaire/ChartedProfile.h"
#include "questionnaire/CodeReading.h"
#include "report/PairLetters.h"
#include "textlib/TAVRoutines.h"

#include <algorithm>
#include <cstdlib>

namespace tav {
namespace {

    // Row 0 names each pair's left letter, row 1 its right one, in pair order; indexed by
    // pairNames.
    constexpr const char* LetterNames[2][PairCount] = {
        {"Structure", "Leadership", "Expression", "Patience"},
        {"Independence", "Support", "Reflection", "Urgency"},
    };

    // Four steps or more apart, the two stand on opposite sides, unless one
    // of them is at the centre: a centre is on neither side.
    std::string levelOf(int person, int job)
    {
        // Example: person -3 and job +1 are 4 apart with neither at 0, so "opposite". Person 0 and
        // job 4 are also 4 apart but only "differs".
        const int distance = std::abs(person - job);
        if (distance == 0)
            return "matches";
        if (distance == 1)
            return "close";
        return distance <= 3 || person == 0 || job == 0 ? "differs" : "opposite";
    }

    // The pair's letter and digit as the code holds them ("C3", "C*").
    std::string pairText(std::string_view code, std::size_t pair)
    {
        // Clamping the start keeps substr from throwing when the code is too short. Past the end
        // it gives an empty text, and on the last character it gives just that one.
        return std::string(code.substr(std::min(code.size(), 2 * pair), 2));
    }

    // A JSON string of ASCII text; other bytes (Windows-1252) are escaped.
    std::string quoted(std::string_view text)
    {
        std::string json = "\"";
        for (char c : text) {
            // Tested as unsigned so bytes from 0x80 up count as non-ASCII rather than negative
            // chars.
            const auto byte = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\')
                (json += '\\') += c;
            else if (byte < 0x20 || byte >= 0x7f) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
                json += escaped;
            } else
                json += c;
        }
        return json + "\"";
    }

} // namespace

int pairPosition(std::string_view code, std::size_t pair)
{
    const CodeReading reading(code);
    // Example: "C3" reads as letter C, strength 3, so -3; "G2" gives +2. A letter on neither side,
    // or none, gives the centre 0.
    const char letter = reading.letters[pair];
    const int strength = reading.strengths[pair];
    if (letter == LeftLetters[pair])
        return -strength;
    if (letter == RightLetters[pair])
        return strength;
    return 0;
}

PersonJobFit personJobFit(std::string_view personCode, std::string_view jobCode)
{
    // The pairs start default-built; the loop below fills all four.
    PersonJobFit fit {std::string(personCode), std::string(jobCode), {}, 0, {}};
    int total = 0;
    for (std::size_t pair = 0; pair < PairCount; ++pair) {
        const int person = pairPosition(personCode, pair);
        const int job = pairPosition(jobCode, pair);
        PairFit& p = fit.pairs[pair];
        p.pair = std::string {LeftLetters[pair], '-', RightLetters[pair]};
        p.person = pairText(personCode, pair);
        p.job = pairText(jobCode, pair);
        // Each step of distance costs 25: distance 2 gives 50, and 4 or more gives 0.
        p.distance = std::abs(person - job);
        p.fit = std::max(0, 100 - 25 * p.distance);
        p.level = levelOf(person, job);
        // A smaller position lies further left. Example: person C2 (-2) against job G1 (+1) gives
        // "C". Equal positions leave towards empty.
        if (person != job)
            p.towards = std::string(1, person < job ? LeftLetters[pair] : RightLetters[pair]);
        total += p.fit;
    }
    // Half up: the fits are whole, so the mean is a quarter at its finest.
    fit.overall = (total + 2) / 4;
    // A single opposite pair is enough to keep the band below "good".
    const bool opposite
        = std::ranges::any_of(fit.pairs, [](const PairFit& p) { return p.level == "opposite"; });
    fit.band = fitBand(fit.overall, opposite);
    return fit;
}

std::string fitBand(int overall, bool opposite)
{
    // Example: overall 70 gives "good" without an opposite pair and "partial" with one; 30 is
    // "weak" either way.
    if (overall >= 85)
        return "strong";
    if (overall >= 60 && !opposite)
        return "good";
    return overall >= 35 ? "partial" : "weak";
}

std::string fitJson(const PersonJobFit& fit)
{
    // Numbers go in bare. Every string goes through quoted(), so codes and names with quotes or
    // high bytes still give valid JSON.
    std::string json = "{\"person\": " + quoted(fit.personCode) + ", \"job\": " + quoted(fit.jobCode)
        + ", \"overall\": " + std::to_string(fit.overall) + ", \"band\": " + quoted(fit.band)
        + ", \"pairs\": [";
    for (std::size_t pair = 0; pair < fit.pairs.size(); ++pair) {
        const PairFit& p = fit.pairs[pair];
        // The separator goes before every pair but the first.
        json += std::string(pair ? ", " : "") + "{\"pair\": " + quoted(p.pair)
            + ", \"person\": " + quoted(p.person) + ", \"job\": " + quoted(p.job)
            + ", \"distance\": " + std::to_string(p.distance) + ", \"fit\": " + std::to_string(p.fit)
            + ", \"level\": " + quoted(p.level) + ", \"towards\": " + quoted(p.towards) + "}";
    }
    return json + "]}";
}

std::string pairFitKey(std::size_t pair, const PairFit& fit)
{
    // A match maps to ~301 to ~304 by pair. Other levels give ~310 + 6·pair + 3·side + level,
    // spanning ~310 to ~333. Example: pair 2, towards the right letter, "differs" gives 310 + 12 +
    // 3 + 1 = ~326.
    if (fit.level == "matches")
        return "~" + std::to_string(301 + pair);
    // Any towards other than the pair's left letter counts as the right side, and any level
    // besides close or differs counts as 2.
    const int side = fit.towards == std::string(1, LeftLetters[pair]) ? 0 : 1;
    const int level = fit.level == "close" ? 0 : fit.level == "differs" ? 1 : 2;
    return "~" + std::to_string(310 + 6 * static_cast<int>(pair) + 3 * side + level);
}

std::string bandKey(const std::string& band)
{
    if (band == "strong")
        return "~334";
    if (band == "good")
        return "~335";
    // Anything other than strong, good or partial falls to ~337.
    return band == "partial" ? "~336" : "~337";
}

std::string pairNames(std::size_t pair)
{
    // The pair must be below PairCount; pair 0 gives "Structure / Independence".
    return std::string(LetterNames[0][pair]) + " / " + LetterNames[1][pair];
}

std::optional<HistoryRecord> latestPrimaryRecord(
    HistoryStore& store, std::string_view personId, std::string& unreadable)
{
    // Cleared first so a reason left from an earlier call is not read as this call's failure.
    unreadable.clear();
    auto lines = linesOfPerson(store, History::Primary, personId);
    // No lines for the person means no record, with unreadable left empty.
    if (!lines)
        return std::nullopt;
    auto found = lastRecordOf(*lines, personId);
    // Failure is checked after the scan, so a record found before a read error is discarded rather
    // than returned.
    if (lines->failed()) {
        unreadable = readFailure(store, History::Primary, *lines);
        return std::nullopt;
    }
    return found;
}

void printFitPage(TAVRoutines& tav, const HistoryRecord& person, const JobProfile& job)
{
    // Both sides are scored from the profiles' CLEP codes, the same codes printed beside the
    // names.
    const PersonJobFit fit = personJobFit(person.profile.ClepCode, job.profile.ClepCode);
    // A report of one page, numbered as the first page of any other.
    tav.PrintPageHeading("   TAV PERSON-JOB FIT REPORT     page ", "1", "    ");
    // The dash between the words is Windows-1252's, as every report text.
    tav.centredLine("PERSON\x96JOB FIT");
    tav.blankLines();
    tav.centredLine("PERSON: " + person.PersonName + "     CLEP RATING: " + spacedCode(fit.personCode));
    tav.centredLine("JOB: " + job.JobTitle + "     CLEP RATING: " + spacedCode(fit.jobCode));
    tav.blankLines();
    // Only the person's greatest and secondary characteristics are marked:
    // the page is about the person, and a job's marks beside theirs (two
    // "greatest" on one letter when the codes agree) leave the reader asking
    // whose is whose.
    ChartedProfile jobChart = charted(job.profile, "Job");
    jobChart.profile.GreatestLetter.clear();
    jobChart.profile.SecondaryLetter.clear();
    tav.profileChart(profileChart({charted(person.profile, "Person"), jobChart}));
    tav.blankLines();
    tav.centredLine("OVERALL FIT: " + std::to_string(fit.overall) + " OF 100, " + upperCase(fit.band));
    // The band's paragraph directly follows the overall line, before the pairs.
    tav.section(bandKey(fit.band));
    for (std::size_t pair = 0; pair < PairCount; ++pair) {
        const PairFit& p = fit.pairs[pair];
        tav.blankLines();
        tav.line(p.pair + "  " + pairNames(pair) + ":  " + p.level + ", fit " + std::to_string(p.fit)
            + "  (person " + p.person + ", job " + p.job + ")");
        // Each pair's paragraph follows its summary line, chosen by the side and level just
        // printed.
        tav.section(pairFitKey(pair, p));
    }
    tav.blankLines();
    tav.section(FitClosingKey);
    // The page ends with its own break; finishing the report is left to the caller's run.
    tav.pageBreak();
}

} // namespace tav
