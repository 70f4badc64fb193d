#include "qt/PrintJob.h"

#include "report/Printer.h"

#include <algorithm>

namespace tav {
namespace {

    // Whether a page shows anything: a chart, or text that is not all blank.
    bool showsSomething(const PrintJob& page)
    {
        return std::any_of(page.begin(), page.end(), [](const PrintStep& step) {
            return step.kind == PrintStep::Kind::Chart
                || (step.kind == PrintStep::Kind::Text
                    && step.text.find_first_not_of(' ') != std::string::npos);
        });
    }

} // namespace

PrintJob withPagesReversed(const PrintJob& job)
{
    std::vector<PrintJob> pages(1);
    PrintStep font {PrintStep::Kind::Font, ReportFont, 10, 0, {}, false, {}, 0};
    for (const PrintStep& step : job) {
        if (step.kind == PrintStep::Kind::NewPage) {
            pages.emplace_back(1, font);
            continue;
        }
        if (step.kind == PrintStep::Kind::Font)
            font = step;
        pages.back().push_back(step);
    }
    // What follows the last page break (nothing, or the blank top lines of a
    // page that was never filled) would lead the reversed job as a blank sheet.
    while (pages.size() > 1 && !showsSomething(pages.back()))
        pages.pop_back();
    std::reverse(pages.begin(), pages.end());
    PrintJob reversed;
    for (const PrintJob& page : pages) {
        if (!reversed.empty())
            reversed.push_back({PrintStep::Kind::NewPage, {}, 0, 0, {}, false, {}, 0});
        reversed.insert(reversed.end(), page.begin(), page.end());
    }
    return reversed;
}

} // namespace tav
