#include "stress/PrintStress.h"
#include "app/MainMenu.h"
#include "app/ScreenPrintBasic.h"
#include "stress/StressReport.h"
#include "support/Fakes.h"
#include "support/Golden.h"

#include <gtest/gtest.h>
#include <regex>

namespace tav::test {
namespace {

    // JOHN DOE's primary C3L2E4U1 (E, U, decision 3) beside the stress
    // C3L2I3P2 (C, I, decision 4).
    const std::string Record
        = "\"123456789\",\"C3L2E4U1\",\"E\",\"U\",\"C3L2I3P2\",\"C\",\"I\",\"03-15-2002\",\"JOHN DOE\"\r\n"
          "3,2,4,2\r\n";
    const std::vector<std::string> Sections {
        "~106", "~105", "~126", "~123", "~117", "~120", "~170", "~165", "~164", "~162"};

    // The section keys that a key-echo library's output names, in order.
    std::vector<std::string> sectionsIn(const std::string& text)
    {
        std::vector<std::string> keys;
        const std::regex echo(R"(\[(~\d{3})\])");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), echo); it != std::sregex_iterator();
             ++it)
            keys.push_back((*it)[1]);
        return keys;
    }

    std::string joined(const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        return text;
    }

    class PrintStressTest : public testing::Test {
    protected:
        // The print form as the response form opens it, after the current
        // person was found; screen output was on for an earlier report.
        void SetUp() override
        {
            t.toMainMenu();
            t.form<MainMenu>().cmdStressEval.click();
            t.program.collectGarbage();
            t.program.tav().setPerson("", "JOHN DOE");
            t.program.tav().startReport(ReportOutput::Screen, t.program.tav().TextLibrary);
            t.files.files["History.tmp"] = Record;
            t.program.moveTo<PrintStress>(*t.program.activeForm());
            t.program.collectGarbage();
            t.printer.lines.clear();
        }
        PrintStress& form() { return *static_cast<PrintStress*>(t.program.findForm("PrintStress")); }

        TestProgram t {keyEchoLibrary("primary")};
    };

    TEST_F(PrintStressTest, OpensWithTheRecordAndTheScreenBoxClear)
    {
        EXPECT_EQ(form().caption(), "TAV  Print Stress Report");
        EXPECT_EQ(form().txtSSNRept.text(), "123456789");
        EXPECT_EQ(form().txtNameFoundRept.text(), "JOHN DOE");
        EXPECT_TRUE(form().txtNameFoundRept.locked());
        EXPECT_FALSE(form().output.chkPrScr.checked());
        EXPECT_EQ(form().output.chkReverseOrder, nullptr);
        EXPECT_FALSE(form().lblPrintAnother.visible());
        EXPECT_EQ(form().focused(), &form().cmdPrintReports);
    }

    // Given the record, the printer should get one page: the heading with the
    // record's identifier and the sections the differences choose.
    TEST_F(PrintStressTest, PrintsThePageAndSaysPrinted)
    {
        form().cmdPrintReports.click();
        const std::vector<std::string> printed = t.printer.printed();
        ASSERT_GT(printed.size(), 4u);
        EXPECT_NE(
            printed[2].find("JOHN DOE   TAV STRESS EVALUATION REPORT     page Mgmt"), std::string::npos);
        EXPECT_NE(printed[4].find("SSN/ID#: 123456789    03-15-2002"), std::string::npos);
        EXPECT_EQ(sectionsIn(joined(printed)), Sections);
        EXPECT_EQ(t.printer.lines.back(), "end");
        EXPECT_EQ(std::count(t.printer.lines.begin(), t.printer.lines.end(), "page"), 1);
        EXPECT_EQ(form().cmdPrintReports.caption(), "&Printed!");
        EXPECT_TRUE(form().lblPrintAnother.visible());
        EXPECT_EQ(form().focused(), &form().cmdBack);
    }

    // Given "Print to Screen", each print should show the same page in the
    // viewer, from the record read again.
    TEST_F(PrintStressTest, PrintsToTheScreenAgainAndAgain)
    {
        for (int time = 0; time < 2; ++time) {
            // Each return from the viewer clears the screen box again.
            form().output.chkPrScr.click();
            form().cmdPrintReports.click();
            auto& viewer = t.form<ScreenPrintBasic>();
            EXPECT_EQ(sectionsIn(viewer.txtPrScr.lines().text()), Sections);
            viewer.cmdExit.click();
            t.program.collectGarbage();
        }
        EXPECT_TRUE(t.printer.lines.empty());
        EXPECT_EQ(form().cmdPrintReports.caption(), "&Printed!");
    }

    // Given a working record cut short, the form should open showing what
    // there is, and printing should refuse with a message instead of printing
    // a page compared with empty profiles.
    TEST_F(PrintStressTest, ShortRecordIsRefused)
    {
        t.files.files["History.tmp"] = Record.substr(0, Record.find("\r\n"));
        t.program.moveTo<PrintStress>(form());
        t.program.collectGarbage();
        EXPECT_EQ(form().txtSSNRept.text(), "123456789");
        EXPECT_EQ(form().txtNameFoundRept.text(), "JOHN DOE");
        form().cmdPrintReports.click();
        ASSERT_EQ(t.ui.messages.size(), 1u);
        EXPECT_NE(t.ui.messages[0].find("History.tmp is missing or incomplete"), std::string::npos);
        EXPECT_TRUE(t.printer.lines.empty());
        EXPECT_EQ(form().cmdPrintReports.caption(), "&Print");
        EXPECT_FALSE(form().lblPrintAnother.visible());
    }

    TEST_F(PrintStressTest, BothWaysOutDeleteTheWorkingRecord)
    {
        form().cmdPrintReports.click();
        form().cmdMenu.click();
        t.program.collectGarbage();
        EXPECT_EQ(t.program.activeForm()->name(), "MainMenu");
        EXPECT_EQ(t.files.files.count("History.tmp"), 0u);

        t.files.files["History.tmp"] = Record;
        t.program.moveTo<PrintStress>(*t.program.activeForm());
        form().cmdBack.click();
        t.program.collectGarbage();
        EXPECT_EQ(t.program.activeForm()->name(), "StressReport");
        EXPECT_EQ(t.files.files.count("History.tmp"), 0u);
    }

} // namespace
} // namespace tav::test
