#pragma once

#include "report/PairLetters.h"

#include <array>
#include <string>
#include <vector>

namespace tav {

// What a profile chart draws, worked out once so that every front end (the
// form's widget, the printer, the screen report) only renders it.
//
// One row per opposed pair, C-G, L-S, E-I, P-U: a bar from the centre line
// towards the chosen letter, as long as its strength (1 to 4), and the marks
// of the greatest and the secondary characteristic on their letters.

// The letters at the ends of each row are the pair's LeftLetters and
// RightLetters.
inline constexpr std::size_t ChartRows = PairCount;
inline constexpr int ChartScale = 4;

enum class ChartSide { None, Left, Right };
enum class ChartMark { None, Greatest, Secondary };

struct ChartRow {
    // Towards which letter the bar runs; None when the code names neither.
    ChartSide side = ChartSide::None;
    // 1 to 4; 0 draws no bar (a "*" strength).
    int length = 0;
    ChartMark leftMark = ChartMark::None;
    ChartMark rightMark = ChartMark::None;

    bool operator==(const ChartRow&) const = default;
};

struct ChartProfile {
    // Names the profile in the legend ("Self"); empty for a chart of one.
    std::string legend;
    std::string code;
    std::string greatest;
    std::string secondary;
    std::array<ChartRow, ChartRows> rows {};

    bool operator==(const ChartProfile&) const = default;
};

// The first profile is drawn solid; a second one is drawn outlined over it.
struct ProfileChart {
    std::vector<ChartProfile> profiles;

    bool empty() const { return profiles.empty(); }
    bool operator==(const ProfileChart&) const = default;
};

// What a screen reader says of the chart: "C 3, L 2, I 3, P 2; greatest C,
// secondary I", each profile named by its legend when there are two.
std::string chartDescription(const ProfileChart& chart);

// The chart drawn in text, one line per pair and profile (the bar in "#", or
// "=" for a second profile, towards the chosen letter), under the scale
// "4 3 2 1 | 1 2 3 4", with a legend line when there are two profiles. All
// lines are ChartTextWidth wide at most, without trailing blanks.
std::vector<std::string> chartText(const ProfileChart& chart);
inline constexpr std::size_t ChartTextWidth = 43;

// How many ten-point lines the chart takes on paper.
int chartPrintedLines(const ProfileChart& chart);

} // namespace tav
