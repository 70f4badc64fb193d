#pragma once

#include "report/ProfileChart.h"

#include <string>
#include <vector>

namespace tav {

// One call to the printer, kept until the job ends, so that a job can go to
// a PDF when the printer refuses it.
struct PrintStep {
    enum class Kind { Font, Text, NewPage, Chart };
    Kind kind = Kind::Text;
    std::string font; // Font
    int size = 0; // Font: points
    int column = 0; // Text, Chart: 1-based ten-point cell; 0 continues the line
    std::string text; // Text: Windows-1252
    bool endLine = false;
    ProfileChart chart; // Chart
    int lines = 0; // Chart: the ten-point lines it takes
};

using PrintJob = std::vector<PrintStep>;

// The job with its pages (the runs between page breaks) in the opposite
// order, each page starting in the font it had. A closing page break, and
// a last page with nothing to show, go.
PrintJob withPagesReversed(const PrintJob& job);

} // namespace tav
