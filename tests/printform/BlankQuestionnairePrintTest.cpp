#include "app/MainMenu.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

namespace tav::test {
namespace {

    // A response form's blank questionnaire, printed from a library that
    // holds the questionnaire's section only.
    struct BlankPrintCase {
        const char* name;
        const char* primary; // library plain texts
        const char* second;
        CommandButton MainMenu::*menuButton;
        std::vector<std::string> printed; // the printer's transcript
        const char* focus; // where the focus goes afterwards
        const char* caption; // the button's own caption, back when a job fails
    };

    // A questionnaire that prints its heading first: one blank line large,
    // then the section under a blank line.
    std::vector<std::string> headed(const std::string& section)
    {
        return {"font Andale Mono 36", "line 1         ", "font Andale Mono 10", "line 17         ",
            "line 17 " + section, "end"};
    }

    const BlankPrintCase BlankPrints[] = {
        {"Primary", "~099\nBLANK FORM\n", "", &MainMenu::cmdPrimaryEval, headed("BLANK FORM"), "txtSSN",
            "Click to print evaluation form"},
        {"Expanded", "", "~027\nBLANK EXPANDED FORM\n", &MainMenu::cmdExpandedEval,
            headed("BLANK EXPANDED FORM"), "txtSSN", "Click to print evaluation form"},
        // Three blank lines, then the section.
        {"JobMatch", "~098\nJOB FORM\n", "", &MainMenu::cmdJobEval,
            {"font Andale Mono 10", "line 17 ", "line 17 ", "line 17 ", "line 17 JOB FORM", "end"},
            "txtJobTitle", "Click to print Job Match form"},
        {"Stress", "~100\nBLANK STRESS FORM\n", "", &MainMenu::cmdStressEval, headed("BLANK STRESS FORM"),
            "txtSSN", "Click to print evaluation form"},
        {"Operational", "", "~213\nBLANK OPERATIONAL FORM\n", &MainMenu::cmdOperationalEval,
            headed("BLANK OPERATIONAL FORM"), "txtSSN", "Click to print evaluation form"},
    };

    class BlankPrintTest : public testing::TestWithParam<BlankPrintCase> { };

    // Given screen output left on by a report, the blank questionnaire should
    // still go to the printer, the button offer another copy and the focus go
    // back to the first entry; a job that fails restores the button.
    TEST_P(BlankPrintTest, GoesToThePrinterWhateverTheScreenSetting)
    {
        const BlankPrintCase& c = GetParam();
        TestProgram t {c.primary, c.second};
        t.toMainMenu();
        t.program.handle([&] { (t.form<MainMenu>().*c.menuButton).click(); });
        t.program.collectGarbage();
        Form& form = *t.program.activeForm();
        auto& button = dynamic_cast<CommandButton&>(*form.find("cmdPrintResponse"));
        EXPECT_EQ(button.caption(), c.caption);
        t.program.tav().startReport(ReportOutput::Screen, t.program.tav().TextLibrary);
        t.printer.lines.clear();
        t.program.handle([&] { form.click(button); });
        EXPECT_EQ(t.printer.lines, c.printed);
        EXPECT_EQ(button.caption(), "Click to print additional");
        ASSERT_TRUE(form.focused());
        EXPECT_EQ(form.focused()->name(), c.focus);
        EXPECT_EQ(t.program.tav().LineCount(), 0);
        EXPECT_TRUE(t.ui.messages.empty());

        t.printer.failsJobs = true;
        t.program.handle([&] { form.click(button); });
        EXPECT_EQ(button.caption(), c.caption);
    }

    INSTANTIATE_TEST_SUITE_P(ResponseForms, BlankPrintTest, testing::ValuesIn(BlankPrints),
        [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tav::test
