#include "app/ScreenPrintBasic.h"
#include "support/Fakes.h"
#include "textlib/TAVRoutines.h"

#include <gtest/gtest.h>

namespace tav::test {
namespace {

    // Expected start columns for one text length, on screen and on the printer.
    struct CentreCase {
        std::size_t length;
        int screen;
        int printer;
    };

    // Names a failing case by its length in gtest output.
    void PrintTo(const CentreCase& c, std::ostream* os)
    {
        *os << "length " << c.length;
    }

    class CentringTest : public testing::TestWithParam<CentreCase> { };

    // Given a centred text, it should start at base - length/2, halves to even, never below 1.
    TEST_P(CentringTest, StartsInTheCentringColumn)
    {
        const auto& c = GetParam();
        EXPECT_EQ(TAVRoutines::centringColumn(TAVRoutines::ScreenCentre, c.length), c.screen);
        EXPECT_EQ(TAVRoutines::centringColumn(TAVRoutines::PrinterCentre, c.length), c.printer);
    }

    // The screen base is 40 and the printer base is 49. Length 7 gives 40 - 3.5 = 36.5, rounded
    // half to even to 36, and 49 - 3.5 = 45.5, rounded to 46. Length 3 gives 38.5, rounded to 38.
    // Lengths 97 and 100 fall below 1 and start at 1.
    INSTANTIATE_TEST_SUITE_P(Lengths, CentringTest,
        testing::Values(CentreCase {5, 38, 46}, CentreCase {7, 36, 46}, CentreCase {100, 1, 1},
            CentreCase {0, 40, 49}, CentreCase {1, 40, 48}, CentreCase {3, 38, 48}, CentreCase {97, 1, 1}),
        [](const auto& info) { return "Length" + std::to_string(info.param.length); });

    class OutputLineTest : public testing::Test {
    protected:
        void SetUp() override { t.start(); }
        TAVRoutines& tav() { return t.program.tav(); }
        std::string report() { return t.files.files["REPORT"]; }
        TestProgram t {"~001\nx\n"};
    };

    TEST_F(OutputLineTest, ScreenColumnsAndCentring)
    {
        // Plain screen lines get four leading spaces. A centred line is padded to its column: five
        // characters start in column 38, after 37 spaces, and an empty centred line still gets 39
        // spaces.
        tav().startReport(ReportOutput::Screen, tav().TextLibrary);
        tav().line("plain");
        tav().centredLine("12345");
        tav().centredLine("");
        tav().line("after"); // centring ends with its line
        tav().CloseAllFiles();
        EXPECT_EQ(report(),
            "    plain\r\n" + std::string(37, ' ') + "12345\r\n" + std::string(39, ' ')
                + "\r\n    after\r\n");
        // Each line counts once, the empty centred one included.
        EXPECT_EQ(tav().LineCount(), 4);
    }

    TEST_F(OutputLineTest, PrinterColumnsAndCentring)
    {
        tav().startReport(ReportOutput::Printer, tav().TextLibrary);
        t.printer.lines.clear();
        tav().line("plain");
        tav().centredLine("1234567");
        // Plain printer lines start in column 17, and seven centred characters start in column 46.
        EXPECT_EQ(t.printer.lines, (std::vector<std::string> {"line 17 plain", "line 46 1234567"}));
    }

    TEST_F(OutputLineTest, ScreenPageEndsAfterThe69thLineWithFiftyAsterisks)
    {
        tav().startReport(ReportOutput::Screen, tav().TextLibrary);
        for (int i = 1; i <= 69; ++i)
            tav().line("x");
        // The 69th line ends the page, so the count is already back to 0 before the next line is
        // written.
        EXPECT_EQ(tav().LineCount(), 0);
        tav().line("next");
        EXPECT_EQ(tav().LineCount(), 1);
        tav().CloseAllFiles();
        const std::string stars = std::string(50, '*') + "\r\n";
        // The fifty-asterisk rule sits between the 69th line and the next one, and it appears only
        // once in the report.
        EXPECT_NE(report().find("    x\r\n" + stars + "    next\r\n"), std::string::npos);
        EXPECT_EQ(report().find(stars), report().rfind(stars));
    }

    TEST_F(OutputLineTest, PrinterPageEndsAfterThe69thLineWithThreeSingleBlankLines)
    {
        tav().startReport(ReportOutput::Printer, tav().TextLibrary);
        t.printer.lines.clear();
        for (int i = 1; i <= 69; ++i)
            tav().line("x");
        // On paper a new page opens with three blank lines in column 1, and these count, so the
        // count is 3 right after the 69th line.
        EXPECT_EQ(tav().LineCount(), 3);
        tav().line("next");
        EXPECT_EQ(tav().LineCount(), 4);
        // These are the last six printer entries: the 69th line, the page feed, the three blank
        // lines, then the next line.
        std::vector<std::string> tail(t.printer.lines.end() - 6, t.printer.lines.end());
        EXPECT_EQ(tail,
            (std::vector<std::string> {
                "line 17 x", "page", "line 1  ", "line 1  ", "line 1  ", "line 17 next"}));
    }

    TEST_F(OutputLineTest, FFIsAPageBreakInBothModes)
    {
        tav().startReport(ReportOutput::Printer, tav().TextLibrary);
        t.printer.lines.clear();
        tav().line("x");
        tav().pageBreak();
        // On the printer a page break is a page entry, and it resets the count.
        EXPECT_EQ(t.printer.lines, (std::vector<std::string> {"line 17 x", "page"}));
        EXPECT_EQ(tav().LineCount(), 0);

        tav().startReport(ReportOutput::Screen, tav().TextLibrary);
        tav().line("y");
        tav().pageBreak();
        tav().line("ff");
        tav().CloseAllFiles();
        // On screen a page break is a seventy-asterisk rule indented like a plain line. The count
        // restarts after it, so ff brings the count to 1.
        EXPECT_EQ(report(), "    y\r\n    " + std::string(70, '*') + "\r\n    ff\r\n");
        EXPECT_EQ(tav().LineCount(), 1);
    }

    TEST_F(OutputLineTest, PageHeadingLeavesLineCountAtSeven)
    {
        tav().setPerson("123456789", "JOHN DOE");
        t.printer.lines.clear();
        // Mode 0 writes the heading to the printer and mode 1 to the screen, each from a count of
        // 30. Only the screen pass reaches the REPORT file.
        for (int mode : {0, 1}) {
            tav().startReport(mode ? ReportOutput::Screen : ReportOutput::Printer, tav().TextLibrary);
            tav().countLines(30);
            tav().PrintPageHeading("   TAVOLIN     page ", "1", "    ");
            EXPECT_EQ(tav().LineCount(), 7) << "mode " << mode;
        }
        tav().CloseAllFiles();
        // Centred at 40 - length/2, halves to even: 29 characters start in column 26.
        EXPECT_EQ(report(),
            std::string(25, ' ') + "JOHN DOE   TAVOLIN     page 1\r\n" + std::string(27, ' ')
                + "Produced by  Acme Testing\r\n" + std::string(23, ' ')
                + "SSN/ID#: 123456789    03-15-2002\r\n" + std::string(23, ' ') + std::string(22, ' ')
                + "Fine print.\r\n    \r\n");
        // Printer: the tall top line, the line of blanks, the fine print in 8 points.
        EXPECT_EQ(t.printer.lines[0], "font Andale Mono 36");
        EXPECT_EQ(t.printer.lines[1], "line 1         ");
        EXPECT_EQ(t.printer.lines[3], "line 17         ");
    }

    TEST_F(OutputLineTest, ViewerShowsAndDeletesTheReport)
    {
        tav().startReport(ReportOutput::Screen, tav().TextLibrary);
        tav().line("one");
        // Finishing shows the viewer with the report's text, and REPORT is deleted once the viewer
        // has read it.
        EXPECT_TRUE(tav().FinishReport());
        auto& viewer = t.form<ScreenPrintBasic>();
        EXPECT_EQ(viewer.caption(), "TAV  Screen Report");
        EXPECT_EQ(viewer.txtPrScr.lines().text(), "    one\r\n");
        EXPECT_EQ(t.files.files.count("REPORT"), 0u);
        // A key press in the text box closes the viewer.
        viewer.txtPrScr.onKeyDown();
        EXPECT_EQ(t.program.findForm("ScreenPrintBasic"), nullptr);
    }

    TEST_F(OutputLineTest, EveryScreenReportStartsAFreshReportFile)
    {
        // Given a REPORT left behind by a run that crashed, the next screen
        // report should show its own lines only, however its sections close
        // and reopen the file.
        t.files.files["REPORT"] = "    OTHER PERSON\r\n";
        // Starting a screen report drops the leftover REPORT, so OTHER PERSON never shows.
        tav().startReport(ReportOutput::Screen, tav().TextLibrary);
        tav().line("one");
        tav().CloseAllFiles();
        // Closing the files partway through and writing again adds to this same report.
        tav().line("two");
        EXPECT_TRUE(tav().FinishReport());
        EXPECT_EQ(t.viewerText(), "    one\r\n    two\r\n");
        t.form<ScreenPrintBasic>().cmdExit.click();

        // A report left in the file after the viewer read it is no part of the next one.
        t.files.files["REPORT"] = "    STALE\r\n";
        // Writing again after the viewer has closed gives a report of only its own lines, though
        // no startReport came first, and the stale file is not shown.
        tav().line("three");
        EXPECT_TRUE(tav().FinishReport());
        EXPECT_EQ(t.viewerText(), "    three\r\n");
    }

    TEST_F(OutputLineTest, ViewerWithoutReportShowsAnEmptyBox)
    {
        // Opening the viewer with no REPORT file shows an empty box and raises no message.
        auto& viewer = t.program.showOver<ScreenPrintBasic>(t.program.activeForm());
        EXPECT_EQ(viewer.txtPrScr.lines().text(), "");
        EXPECT_TRUE(t.ui.messages.empty());
        viewer.cmdExit.click();
        EXPECT_EQ(t.program.findForm("ScreenPrintBasic"), nullptr);
    }

} // namespace
} // namespace tav::test
