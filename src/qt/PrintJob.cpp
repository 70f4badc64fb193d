#include "qt/PrintJob.h"

#include "platform/Printer.h"
#include <algorithm>

namespace tav {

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
