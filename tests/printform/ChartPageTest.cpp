#include "printform/ChartPage.h"
#include "report/Printer.h"
#include "support/Fakes.h"
#include "support/Golden.h"
#include "support/PageLength.h"
#include "textlib/TAVRoutines.h"

#include <gtest/gtest.h>

namespace tav::test {
namespace {

    const ChartedProfile OwnProfile {"Self", {"C3L*I3P2", "C", 0, "I", 0, 4, 2}};
    const ChartedProfile OthersProfile {"As others see you", {"G4S4I4P4", "P", 0, "S", 0, 1, 4}};

    void standardHeading(TAVRoutines& tav)
    {
        tav.PrintPageHeading("   TAVOLIN     page ", "Chart", "    ");
    }

    // Given one profile with a "*" strength, the screen report's chart page
    // should draw the chart in text under the centre of the page.
    TEST(ChartPageTest, ScreenPageOfOneProfile)
    {
        TestProgram t;
        t.start();
        t.printer.lines.clear();
        TAVRoutines& tav = t.program.tav();
        tav.setPerson("123456789", "JOHN DOE");
        tav.startReport(ReportOutput::Screen, tav.TextLibrary);
        printChartPage(tav, {OwnProfile}, [&tav] { standardHeading(tav); });
        tav.CloseAllFiles();
        expectGolden("printform/chart-page-screen.txt", t.files.files["REPORT"]);
        EXPECT_TRUE(t.printer.lines.empty());
    }

    // Given two profiles with every word there is to print, the chart page
    // should fit one sheet.
    TEST(ChartPageTest, PageOfTwoProfilesFitsTheSheet)
    {
        MeasuringProgram m {""};
        m.program.start();
        m.tav().startReport(ReportOutput::Printer, m.tav().TextLibrary);
        printChartPage(m.tav(), {OwnProfile, OthersProfile}, [&m] { standardHeading(m.tav()); });
        ASSERT_EQ(m.printer.pages.size(), 1u);
        EXPECT_LE(m.printer.pages[0], TAVRoutines::LinesPerPage);
        std::cout << "chart page of two profiles: " << m.printer.pages[0] << " lines\n";
    }

    // Given a page with too few lines left for the chart, the chart should
    // start the next page; a chart that ends the page turns it.
    TEST(ChartPageTest, ChartThatDoesNotFitStartsTheNextPage)
    {
        TestProgram t;
        t.start();
        TAVRoutines& tav = t.program.tav();
        const ProfileChart chart = profileChart({OwnProfile});
        const int height = chartPrintedLines(chart);
        struct {
            int lineCount;
            std::vector<std::string> printed;
            int after;
        } cases[] = {
            {10, {"chart C3L*I3P2"}, 10 + height},
            {TAVRoutines::LinesPerPage - height,
                {"chart C3L*I3P2", "page", "line 1  ", "line 1  ", "line 1  "}, 3},
            {TAVRoutines::LinesPerPage - height + 1,
                {"page", "line 1  ", "line 1  ", "line 1  ", "chart C3L*I3P2"}, 3 + height},
        };
        for (const auto& c : cases) {
            t.printer.lines.clear();
            tav.startReport(ReportOutput::Printer, tav.TextLibrary);
            tav.countLines(c.lineCount);
            tav.profileChart(chart);
            EXPECT_EQ(t.printer.lines, c.printed) << "from line " << c.lineCount;
            EXPECT_EQ(tav.LineCount(), c.after) << "from line " << c.lineCount;
        }
    }

    // Given a printer that draws no pictures, the chart should come out in
    // text, its centre bar under the centre of the place, filling its lines.
    TEST(ChartPageTest, PrinterWithoutPicturesPrintsTheChartInText)
    {
        struct TextOnlyPrinter : Printer {
            void setFont(const std::string&, int) override { }
            void print(int column, const std::string& text, bool) override
            {
                lines.push_back(std::to_string(column) + " " + text);
            }
            void newPage() override { }
            bool endDocument() override { return true; }
            std::vector<std::string> lines;
        } printer;
        const int column = TAVRoutines::PrinterCentre - Printer::ChartColumns / 2;
        printer.drawChart(profileChart({OwnProfile}), column, 18);
        ASSERT_EQ(printer.lines.size(), 18u);
        const std::string& scale = printer.lines[0];
        EXPECT_EQ(std::stoi(scale) + static_cast<int>(scale.find('|') - scale.find(' ') - 1),
            TAVRoutines::PrinterCentre);
        EXPECT_NE(printer.lines[1].find("greatest C    ######|"), std::string::npos);
        EXPECT_EQ(printer.lines[17], std::to_string(column) + "  ");
    }

    // Given a value the evaluation does not carry (0), the words should leave
    // it out rather than print a method or a level of 0.
    TEST(ChartPageTest, WordsLeaveOutWhatIsNotCarried)
    {
        EXPECT_EQ(profileInWords(OwnProfile, true),
            (std::vector<std::string> {"SELF", "CLEP RATING: C3 L* I3 P2",
                "GREATEST CHARACTERISTIC: C     SECONDARY CHARACTERISTIC: I",
                "DECISION METHOD: Factual     STAMINA LEVEL:  2"}));
        EXPECT_EQ(profileInWords({"", {"C3L2I3P2", "C", 0, ""}}, false),
            (std::vector<std::string> {
                "CLEP RATING: C3 L2 I3 P2", "GREATEST CHARACTERISTIC: C     SECONDARY CHARACTERISTIC: "}));
    }

} // namespace
} // namespace tav::test
