/*
 * Renders a ProfileChart in two forms: a one-line spoken description, and fixed-width text lines
 * for printers. The text form has a scale header, then one line per row for each profile,
 * interleaving profiles row by row, and then a legend when there are several profiles. Layout
 * constants place a right-aligned mark word, the pair letters, a bar centred on the scale's bar,
 * and a right mark word.
 */
#include "report/ProfileChart.h"

namespace tav {
namespace {

    constexpr const char* Scale = "4 3 2 1 | 1 2 3 4";
    // Where things stand on a text line: the left mark's word ends before
    // the left letter; the scale's centre bar is at BarStart + ChartScale * 2.
    constexpr std::size_t MarkWidth = 9;
    constexpr std::size_t LeftLetterAt = MarkWidth + 1;
    constexpr std::size_t BarStart = LeftLetterAt + 3;
    constexpr std::size_t BarWidth = ChartScale * 4 + 1;
    constexpr std::size_t RightLetterAt = BarStart + BarWidth + 2;
    constexpr std::size_t RightMarkAt = RightLetterAt + 2;
    // Bar drawn for the first profile, then for every later profile.
    constexpr char BarCharacters[] = {'#', '='};

    const char* markWord(ChartMark mark)
    {
        switch (mark) {
        case ChartMark::Greatest:
            return "greatest";
        case ChartMark::Secondary:
            return "secondary";
        case ChartMark::None:
            break;
        }
        return "";
    }

    std::string withoutTrailingBlanks(std::string text)
    {
        // On an all-blank line find_last_not_of gives npos, which plus one wraps to 0, so the
        // whole line is erased and an empty string is returned.
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }

    void put(std::string& line, std::size_t at, const std::string& text)
    {
        line.replace(at, text.size(), text);
    }

    std::string rowLine(const ChartRow& row, std::size_t index, std::size_t profile)
    {
        std::string line(ChartTextWidth, ' ');
        const std::string leftWord = markWord(row.leftMark);
        // Right-aligns the left mark so it ends just before column 9: "secondary" fills columns 0
        // to 8, and "greatest" starts at column 1.
        put(line, MarkWidth - leftWord.size(), leftWord);
        put(line, RightMarkAt, markWord(row.rightMark));
        // Letters are written only on the first profile's line; later profiles' lines sit beneath
        // it and share those letters.
        if (profile == 0) {
            line[LeftLetterAt] = LeftLetters[index];
            line[RightLetterAt] = RightLetters[index];
        }
        const std::size_t centre = BarStart + ChartScale * 2;
        line[centre] = '|';
        // Each unit of length takes two cells, matching the "n " spacing of the scale, so a length
        // of 3 fills 6 cells directly left or right of the centre bar.
        const auto cells = static_cast<std::size_t>(row.length) * 2;
        const char bar = BarCharacters[profile < 2 ? profile : 1];
        if (row.side == ChartSide::Left)
            line.replace(centre - cells, cells, cells, bar);
        else if (row.side == ChartSide::Right)
            line.replace(centre + 1, cells, cells, bar);
        return withoutTrailingBlanks(line);
    }

} // namespace

std::string chartDescription(const ProfileChart& chart)
{
    std::string description;
    for (const ChartProfile& profile : chart.profiles) {
        if (!description.empty())
            description += ". ";
        // Legends prefix a profile only when there are several to tell apart; profiles are joined
        // with ". ".
        if (chart.profiles.size() > 1 && !profile.legend.empty())
            description += profile.legend + ": ";
        for (std::size_t i = 0; i < ChartRows; ++i) {
            const ChartRow& row = profile.rows[i];
            if (i > 0)
                description += ", ";
            // A row with no side reads as, for example, "C-G none". A sided row with length 0
            // reads as the letter plus "*", such as "S *".
            if (row.side == ChartSide::None) {
                description += std::string {LeftLetters[i], '-', RightLetters[i]} + " none";
                continue;
            }
            description += row.side == ChartSide::Left ? LeftLetters[i] : RightLetters[i];
            description += row.length > 0 ? " " + std::to_string(row.length) : std::string(" *");
        }
        std::string marks;
        if (!profile.greatest.empty())
            marks += "greatest " + profile.greatest;
        if (!profile.secondary.empty())
            marks += (marks.empty() ? "" : ", ") + std::string("secondary ") + profile.secondary;
        if (!marks.empty())
            description += "; " + marks;
    }
    return description;
}

std::vector<std::string> chartText(const ProfileChart& chart)
{
    std::vector<std::string> lines;
    // An empty chart yields no lines, so drawChart prints blanks over its whole reserved area.
    if (chart.empty())
        return lines;
    lines.push_back(std::string(BarStart, ' ') + Scale);
    for (std::size_t i = 0; i < ChartRows; ++i)
        for (std::size_t p = 0; p < chart.profiles.size(); ++p)
            lines.push_back(rowLine(chart.profiles[p].rows[i], i, p));
    if (chart.profiles.size() > 1) {
        std::string legend;
        for (std::size_t p = 0; p < chart.profiles.size(); ++p)
            legend += (p > 0 ? "    " : "") + std::string(1, BarCharacters[p < 2 ? p : 1]) + " "
                + chart.profiles[p].legend;
        // The legend is cut to the chart's text width, so a long legend cannot spill past the
        // area.
        lines.push_back((std::string(BarStart, ' ') + legend).substr(0, ChartTextWidth));
    }
    return lines;
}

int chartPrintedLines(const ProfileChart& chart)
{
    // The scale, four rows of four lines, and the legend under two profiles.
    return chart.profiles.size() > 1 ? 20 : 18;
}

} // namespace tav
