#include "jobmatch/PrintJobReport.h"
#include "app/MainMenu.h"
#include "app/ScreenPrintBasic.h"
#include "jobmatch/JobMatch.h"
#include "support/Fakes.h"
#include "support/Golden.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tav::test {
namespace {

    // Scores to C3L2I3P2, greatest C, secondary I, decision 4, stamina 2.
    const std::string ExampleSheet = "2332135331123242443443211542225334123124";

    class PrintJobReportTest : public testing::Test {
    protected:
        void SetUp() override
        {
            t.toMainMenu();
            click(t.form<MainMenu>().cmdJobEval);
            t.type(t.form<JobMatch>().txtJobTitle, "Sales manager");
            t.type(t.form<JobMatch>().answers.box(0), ExampleSheet);
            click(t.form<JobMatch>().cmdPrintReports);
            t.printer.lines.clear();
        }
        PrintJobReport& form() { return t.form<PrintJobReport>(); }
        void click(Control& control)
        {
            t.program.handle([&] { control.form().click(control); });
        }
        // Where a printed line holding text stands in the printer's transcript.
        std::ptrdiff_t printedAt(const std::string& text)
        {
            auto at = std::find_if(t.printer.lines.begin(), t.printer.lines.end(),
                [&](const std::string& line) { return line.find(text) != std::string::npos; });
            return at == t.printer.lines.end() ? -1 : at - t.printer.lines.begin();
        }

        TestProgram t {keyEchoLibrary("primary")};
    };

    // Given a job just scored, the form should show its title and open with
    // reverse order ticked, the screen clear and the focus on "&Print".
    TEST_F(PrintJobReportTest, OpensOnTheJobJustScored)
    {
        EXPECT_EQ(form().caption(), "TAV  Print Job Match Report");
        EXPECT_EQ(form().Label1.caption(), "SALES MANAGER");
        EXPECT_TRUE(form().output.chkReverseOrder->checked());
        EXPECT_FALSE(form().output.chkPrScr.checked());
        EXPECT_EQ(form().focused(), &form().cmdPrintReports);
        EXPECT_FALSE(form().lblPrintAnother.visible());
        auto* note = dynamic_cast<Label*>(form().find("Label24"));
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->caption(), "     for inkjet, laser and all single-sheet, face-up  printers");
    }

    // Given the defaults, the printer should get the job page, numbered 2, before
    // the management page with its rating in 36-point type; a second "&Print"
    // prints the whole report again.
    TEST_F(PrintJobReportTest, PrintsJobPageFirstToThePrinter)
    {
        t.program.tav().setPerson("", "JOHN DOE"); // left by a person's report
        click(form().cmdPrintReports);
        const std::vector<std::string> first = t.printer.lines;
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(first.front(), "font Andale Mono 10");
        EXPECT_EQ(first.back(), "end");
        EXPECT_EQ(printedAt("JOHN DOE"), -1);
        const auto page2 = printedAt("TAV JOB MATCH REPORT     page 2");
        const auto page1 = printedAt("TAV JOB MATCH REPORT     page 1");
        ASSERT_GE(page2, 0);
        EXPECT_GT(page1, page2);
        EXPECT_GT(printedAt("[~129]"), page2); // greatest C
        const auto rating = printedAt("C3 L2 I3 P2");
        ASSERT_GT(rating, page1);
        const auto r = static_cast<std::size_t>(rating);
        EXPECT_EQ(first[r - 2], "part 1 " + std::string(27, ' '));
        EXPECT_EQ(first[r - 1], "font Andale Mono 36");
        EXPECT_EQ(first[r], "line 0 C3 L2 I3 P2");
        EXPECT_EQ(first[r + 1], "font Andale Mono 10");
        EXPECT_EQ(std::count(first.begin(), first.end(), "page"), 2);

        EXPECT_EQ(form().cmdPrintReports.caption(), "&Printed!");
        EXPECT_TRUE(form().lblPrintAnother.visible());
        EXPECT_EQ(form().focused(), &form().cmdBack);

        t.printer.lines.clear();
        click(form().cmdPrintReports);
        EXPECT_EQ(t.printer.lines, first);
    }

    // Given "Print to Screen", reverse order should be cleared and the viewer
    // should show page 1 before page 2, with nothing sent to the printer.
    TEST_F(PrintJobReportTest, ScreenShowsPageOneFirstInTheViewer)
    {
        click(form().output.chkPrScr);
        EXPECT_FALSE(form().output.chkReverseOrder->checked());
        click(form().cmdPrintReports);
        EXPECT_TRUE(t.printer.lines.empty());
        EXPECT_EQ(t.program.activeForm()->name(), "ScreenPrintBasic");
        const std::string report = t.viewerText();
        const auto page1 = report.find("TAV JOB MATCH REPORT     page 1");
        ASSERT_NE(page1, std::string::npos);
        EXPECT_LT(page1, report.find("TAV JOB MATCH REPORT     page 2"));
        // 29 blanks after the screen's indent of four.
        EXPECT_NE(report.find("\r\n" + std::string(4 + 29, ' ') + "C3 L2 I3 P2\r\n"), std::string::npos);
        auto* printForm = dynamic_cast<PrintJobReport*>(t.program.findForm("PrintJobReport"));
        ASSERT_NE(printForm, nullptr);
        EXPECT_EQ(printForm->cmdPrintReports.caption(), "&Printed!");
    }

    // Given JOB.DAT gone or cut short since the form opened, we should say so and
    // print nothing.
    TEST_F(PrintJobReportTest, MissingOrShortJobFilePrintsNothing)
    {
        for (const char* content : {"", "\"C3L2I3P2\",\"C\",3,\"I\",3,4,2\r\n"}) {
            t.files.files["JOB.DAT"] = content;
            t.ui.messages.clear();
            click(form().cmdPrintReports);
            ASSERT_EQ(t.ui.messages.size(), 1u);
            EXPECT_NE(t.ui.messages[0].find("JOB.DAT"), std::string::npos);
            EXPECT_TRUE(t.printer.lines.empty());
            EXPECT_EQ(form().cmdPrintReports.caption(), "&Print");
        }
    }

    // Given a printed report, "Back" should hide "Print Another...", delete the
    // working record and open an empty job form; "Main Menu" leads to the menu.
    TEST_F(PrintJobReportTest, BackClearsTheJobFormMenuLeavesForTheMainMenu)
    {
        click(form().cmdPrintReports);
        t.files.files["History.tmp"] = "stale";
        PrintJobReport& printForm = form();
        click(printForm.cmdBack);
        EXPECT_EQ(t.files.files.count("History.tmp"), 0u);
        EXPECT_EQ(t.form<JobMatch>().txtJobTitle.text(), "");
        EXPECT_NE(t.files.files["JOB.DAT"], "");

        t.type(t.form<JobMatch>().txtJobTitle, "Clerk");
        t.type(t.form<JobMatch>().answers.box(0), ExampleSheet);
        click(t.form<JobMatch>().cmdPrintReports);
        EXPECT_EQ(form().Label1.caption(), "CLERK");
        click(form().cmdMenu);
        EXPECT_EQ(t.program.activeForm()->name(), "MainMenu");
    }

} // namespace
} // namespace tav::test
