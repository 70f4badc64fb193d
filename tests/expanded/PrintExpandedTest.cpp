#include "expanded/PrintExpanded.h"
#include "expanded/ExpandedEval.h"
#include "support/Fakes.h"
#include "support/Golden.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tav::test {
namespace {

    // Greatest C of strength 3 and secondary I; the expanded result agrees on C
    // and not on the secondary.
    const ExpandedWorkingRecord JohnDoe {
        "JOHN DOE", "123456789", "CLERK", {"C3L2I3P2", "C", 0, "I", 0, 0, 0}, {"C*L*I*P*", "C", "U"}};

    // The print form over a working record, with libraries that say their keys.
    class PrintExpandedTest : public testing::Test {
    protected:
        void SetUp() override
        {
            t.start();
            t.files.files["History.tmp"] = JohnDoe.encode();
            t.program.tav().startReport(
                ReportOutput::Screen, t.program.tav().TextLibrary); // left on by an earlier report
            t.program.show<PrintExpanded>();
            t.printer.lines.clear();
        }
        PrintExpanded& form() { return *dynamic_cast<PrintExpanded*>(t.program.findForm("PrintExpanded")); }
        void click(Control& control)
        {
            t.program.handle([&] { form().click(control); });
        }
        // The page label of each title line the printer printed, in order.
        std::string printedPageLabels()
        {
            std::string labels;
            for (const std::string& line : t.printer.lines) {
                const std::size_t at = line.find("REPORT     page ");
                if (at != std::string::npos)
                    labels += (labels.empty() ? "" : " ") + line.substr(at + 16);
            }
            return labels;
        }

        TestProgram t {keyEchoLibrary("primary"), keyEchoLibrary("second")};
    };

    TEST_F(PrintExpandedTest, ActivationShowsThePersonAndTheDefaults)
    {
        auto& f = form();
        EXPECT_EQ(f.caption(), "TAV  Print Expanded Reports");
        EXPECT_EQ(f.txtSSNRept.text(), "123456789");
        EXPECT_EQ(f.txtNameFoundRept.text(), "JOHN DOE");
        EXPECT_TRUE(f.txtNameFoundRept.locked());
        EXPECT_TRUE(f.optPrintAll.selected());
        EXPECT_TRUE(f.output.chkReverseOrder->checked());
        EXPECT_FALSE(f.output.chkPrScr.checked());
        EXPECT_EQ(f.focused(), &f.cmdPrintReports);
    }

    // Given an option chosen, the focus should go back to the print button; screen
    // output and reverse order should exclude each other.
    TEST_F(PrintExpandedTest, OptionsHandTheFocusToPrint)
    {
        auto& f = form();
        click(f.optManagerial);
        EXPECT_TRUE(f.optManagerial.selected());
        EXPECT_FALSE(f.optPrintAll.selected());
        EXPECT_EQ(f.focused(), &f.cmdPrintReports);
        click(f.output.chkPrScr);
        EXPECT_FALSE(f.output.chkReverseOrder->checked());
        EXPECT_EQ(f.focused(), &f.cmdPrintReports);
    }

    // Given the defaults, the printer should get pages 9 down to 1, and the form
    // say it printed, with the focus on the way back.
    TEST_F(PrintExpandedTest, DefaultsPrintAllPagesInReverseOnThePrinter)
    {
        click(form().cmdPrintReports);
        EXPECT_EQ(printedPageLabels(), "9 8 7 6 5 4 3 2 1");
        EXPECT_EQ(t.printer.lines.back(), "end");
        EXPECT_EQ(t.printer.lastPageFirstJobs, 1);
        EXPECT_EQ(form().cmdPrintReports.caption(), "&Printed!");
        EXPECT_EQ(form().focused(), &form().cmdBack);
        EXPECT_EQ(t.program.activeForm(), &form());

        t.printer.lines.clear();
        click(form().optManagerial);
        click(form().cmdPrintReports);
        EXPECT_EQ(printedPageLabels(), "3 2 1 1");

        // Unticked, the pages go first to last and the printer is told nothing.
        t.printer.lines.clear();
        click(*form().output.chkReverseOrder);
        click(form().cmdPrintReports);
        EXPECT_EQ(printedPageLabels(), "1 1 2 3");
        EXPECT_EQ(t.printer.lastPageFirstJobs, 2);
    }

    struct ScreenCase {
        const char* name;
        OptionButton PrintExpanded::*option;
        const char* golden;
    };

    void PrintTo(const ScreenCase& c, std::ostream* os)
    {
        *os << c.name;
    }

    class PrintExpandedScreenTest : public PrintExpandedTest,
                                    public testing::WithParamInterface<ScreenCase> { };

    // Given one person, each option on the screen (normal order) should show its
    // pages exactly as the golden copy.
    TEST_P(PrintExpandedScreenTest, ScreenReportInNormalOrder)
    {
        click(form().*GetParam().option);
        click(form().output.chkPrScr);
        click(form().cmdPrintReports);
        expectGolden(GetParam().golden, t.viewerText());
        EXPECT_EQ(form().cmdPrintReports.caption(), "&Printed!");
        EXPECT_EQ(form().focused(), &form().cmdBack);
        EXPECT_TRUE(t.printer.lines.empty());
    }

    INSTANTIATE_TEST_SUITE_P(Options, PrintExpandedScreenTest,
        testing::Values(ScreenCase {"All", &PrintExpanded::optPrintAll, "expanded/all-screen.txt"},
            ScreenCase {"TraitOnly", &PrintExpanded::optTraitOnly, "expanded/trait-screen.txt"},
            ScreenCase {"ManagerialOnly", &PrintExpanded::optManagerial, "expanded/managerial-screen.txt"}),
        [](const auto& info) { return std::string(info.param.name); });

    // Given a working record gone before printing, the report should print with
    // the values the form read.
    TEST_F(PrintExpandedTest, MissingWorkingRecordKeepsTheValuesRead)
    {
        t.files.remove("History.tmp");
        click(form().optTraitOnly);
        click(form().cmdPrintReports);
        EXPECT_EQ(printedPageLabels(), "6 5 4 3 2 1");
        const auto& lines = t.printer.lines;
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find(" JOHN DOE   TAV EXPANDED EVALUATION REPORT     page 6") != std::string::npos;
        }));
    }

    // Back to the response form drops the working record; the main menu keeps it.
    TEST_F(PrintExpandedTest, BackDeletesTheWorkingRecordMenuKeepsIt)
    {
        click(form().cmdMenu);
        EXPECT_EQ(t.program.activeForm()->name(), "MainMenu");
        EXPECT_TRUE(t.files.read("History.tmp"));

        t.program.show<PrintExpanded>();
        click(form().cmdBack);
        auto* response = dynamic_cast<ExpandedEval*>(t.program.activeForm());
        ASSERT_NE(response, nullptr);
        EXPECT_EQ(response->txtSSN.text(), "");
        EXPECT_FALSE(t.files.read("History.tmp"));
        EXPECT_EQ(t.program.findForm("PrintExpanded"), nullptr);
    }

} // namespace
} // namespace tav::test
