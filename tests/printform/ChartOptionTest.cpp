#include "expanded/PrintExpanded.h"
#include "jobmatch/JobProfile.h"
#include "jobmatch/PrintJobReport.h"
#include "primary/PrintBasicReports.h"
#include "stress/PrintStress.h"
#include "support/Fakes.h"
#include "support/Golden.h"

#include <functional>
#include <gtest/gtest.h>

namespace tav::test {
namespace {

    // Where the chart page went in a print job, in short: the pages before
    // it, the chart's transcript line, the pages from it on ("5|chart
    // C2L2E1U3|1"); only the page count when there is no chart.
    std::string chartPlace(const std::vector<std::string>& lines)
    {
        int pages = 0;
        std::string place;
        for (const std::string& line : lines) {
            if (line == "page") {
                ++pages;
            } else if (line.rfind("chart", 0) == 0) {
                place = std::to_string(pages) + "|" + line + "|";
                pages = 0;
            }
        }
        return place + std::to_string(pages);
    }

    // Opens the print form over its working file, sets its boxes, prints to
    // the printer and tells where the chart page went.
    template <class F>
    std::string printed(const std::string& file, const std::string& content, bool reverse, bool chart)
    {
        TestProgram t {keyEchoLibrary("primary"), keyEchoLibrary("second", "2")};
        t.start();
        t.program.tav().setPerson("", "JOHN DOE");
        t.files.files[file] = content;
        F& form = t.program.show<F>();
        EXPECT_FALSE(form.chart.chkProfileChart.checked()) << "the box opens clear";
        if (form.output.chkReverseOrder)
            form.output.chkReverseOrder->setChecked(reverse);
        form.chart.chkProfileChart.setChecked(chart);
        t.printer.lines.clear();
        form.cmdPrintReports.click();
        EXPECT_EQ(t.printer.lines.back(), "end");
        return chartPlace(t.printer.lines);
    }

    const std::string Primary
        = WorkingRecord {"JOHN DOE", "123456789", "CLERK", {"C2L2E1U3", "C", 2, "U", 3, 3, 2}}.encode();
    const std::string Expanded = ExpandedWorkingRecord {"JOHN DOE", "123456789", "CLERK",
        {"C3L2I3P2", "C", 0, "I", 0, 0, 0},
        {"C*L*I*P*", "C", "U"}}.encode();
    const std::string Job = JobProfile {{"G2L3E1P4", "L", 3, "", 0, 2, 3}, "CLERK"}.encode();
    const std::string Stress
        = "\"123456789\",\"C3L2E4U1\",\"E\",\"U\",\"C3L2I3P2\",\"C\",\"I\",\"03-15-2002\",\"JOHN DOE\"\r\n"
          "3,2,4,2\r\n";

    struct PlaceCase {
        const char* name;
        std::function<std::string(bool reverse, bool chart)> print;
        bool reverse;
        bool chart;
        const char* place;
    };

    // Given "Include profile chart" ticked, each print form should print one
    // more page: its last in normal order, its first in reverse order, so the
    // stack reads the same; with the box clear the report is as it was.
    TEST(ChartOptionTest, ChartPageGoesLastOrFirstInReverse)
    {
        const auto basic
            = [](bool r, bool c) { return printed<PrintBasicReports>("History.tmp", Primary, r, c); };
        const auto expanded
            = [](bool r, bool c) { return printed<PrintExpanded>("History.tmp", Expanded, r, c); };
        const auto job = [](bool r, bool c) { return printed<PrintJobReport>("JOB.DAT", Job, r, c); };
        const auto stress = [](bool r, bool c) { return printed<PrintStress>("History.tmp", Stress, r, c); };
        const PlaceCase cases[] = {
            {"standard", basic, false, true, "5|chart C2L2E1U3|1"},
            {"standard reverse", basic, true, true, "0|chart C2L2E1U3|6"},
            {"standard clear", basic, true, false, "5"},
            {"expanded", expanded, false, true, "9|chart C3L2I3P2|1"},
            {"expanded reverse", expanded, true, true, "0|chart C3L2I3P2|10"},
            {"expanded clear", expanded, false, false, "9"},
            {"job", job, false, true, "2|chart G2L3E1P4|1"},
            {"job reverse", job, true, true, "0|chart G2L3E1P4|3"},
            {"job clear", job, true, false, "2"},
            {"stress", stress, false, true, "1|chart C3L2E4U1 C3L2I3P2|1"},
            {"stress clear", stress, false, false, "1"},
        };
        for (const PlaceCase& c : cases)
            EXPECT_EQ(c.print(c.reverse, c.chart), c.place) << c.name;
    }

    // Given the stress record, the form's chart should show the person's own
    // profile with the profile as others see them over it.
    TEST(ChartOptionTest, FormsShowTheirProfilesInTheChart)
    {
        TestProgram t {keyEchoLibrary("primary")};
        t.start();
        t.files.files["History.tmp"] = Stress;
        const auto& stress = t.program.show<PrintStress>();
        EXPECT_EQ(chartDescription(stress.chart.picProfileChart.chart()),
            "Self: C 3, L 2, E 4, U 1; greatest E, secondary U. "
            "As others see you: C 3, L 2, I 3, P 2; greatest C, secondary I");
        t.files.files["JOB.DAT"] = Job;
        const auto& job = t.program.show<PrintJobReport>();
        EXPECT_EQ(chartDescription(job.chart.picProfileChart.chart()), "G 2, L 3, E 1, P 4; greatest L");
        EXPECT_FALSE(job.chart.picProfileChart.canFocus());
    }

} // namespace
} // namespace tav::test
