#include "jobmatch/JobMatch.h"
#include "app/MainMenu.h"
#include "jobmatch/PrintJobReport.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

namespace tav::test {
namespace {

    // In item order G1 L1 P1 U1 G2 L2 C1 S1 P2 E1 ..., from C 5,4,4,5,4; G 2,1,2,1,2; L 3,3,4,2,3;
    // S 3,2,3,2,2; E 1,2,1,2,1; I 4,4,5,3,4; P 3,3,3,4,3; U 2,1,3,1,2: the code C3L2I3P2.
    const std::string ExampleSheet = "2332135331123242443443211542225334123124";
    // Every C and L box 5, G and S 1, E and P 4, I and U 2: the code C4L4I1P3.
    const std::string SecondSheet = "1542155144214124551252141245145525214422";

    // A sheet with the given items (numbered from 1) left empty.
    std::string without(std::string sheet, std::initializer_list<int> items)
    {
        for (int item : items)
            sheet[static_cast<std::size_t>(item - 1)] = ' ';
        return sheet;
    }

    class JobMatchTest : public testing::Test {
    protected:
        void SetUp() override
        {
            t.toMainMenu();
            click(t.form<MainMenu>().cmdJobEval);
        }
        JobMatch& form() { return t.form<JobMatch>(); }
        // A mouse click, as the front ends report it.
        void click(Control& control)
        {
            t.program.handle([&] { control.form().click(control); });
        }
        // Types each answer into its own box; a blank leaves the box empty.
        void typeSheet(const std::string& sheet)
        {
            for (std::size_t i = 0; i < sheet.size(); ++i)
                if (sheet[i] != ' ')
                    t.type(form().answers.box(static_cast<int>(i)), sheet.substr(i, 1));
        }
        std::string jobFile() { return t.files.files["JOB.DAT"]; }

        TestProgram t {"~098\nJOB FORM\n"};
    };

    // Given a title in lower case and a full sheet, we should store the job's
    // profile under the title in upper case and open the report's print form.
    TEST_F(JobMatchTest, KeyedJobIsScoredStoredAndOpensTheReportForm)
    {
        EXPECT_EQ(form().caption(), "TAV  Job Match System");
        EXPECT_EQ(form().focused(), &form().txtJobTitle);
        t.type(form().txtJobTitle, "Sales manager");
        t.type(form().answers.box(0), ExampleSheet.substr(0, 1));
        EXPECT_EQ(form().txtJobTitle.text(), "SALES MANAGER"); // on entering item 1
        t.type(form().answers.box(1), ExampleSheet.substr(1));
        EXPECT_EQ(form().focused(), &form().cmdPrintReports);
        click(form().cmdPrintReports);
        EXPECT_EQ(jobFile(), "\"C3L2I3P2\",\"C\",3,\"I\",3,4,2,\"SALES MANAGER\"\r\n");
        EXPECT_EQ(t.program.activeForm()->name(), "PrintJobReport");
        EXPECT_EQ(t.program.findForm("JobMatch"), nullptr);
        EXPECT_TRUE(t.ui.messages.empty());
    }

    // Given the box of item 40 answered with no title, the focus should come
    // back to the title with a beep; a title reaching the button is upper-cased.
    TEST_F(JobMatchTest, PrintButtonWantsAJobTitle)
    {
        typeSheet(ExampleSheet);
        EXPECT_EQ(t.ui.beeps(), 1);
        EXPECT_EQ(form().focused(), &form().txtJobTitle);
        form().txtJobTitle.setText("clerk");
        form().setFocus(form().cmdPrintReports);
        EXPECT_EQ(form().txtJobTitle.text(), "CLERK");
        EXPECT_EQ(t.ui.beeps(), 1);
    }

    TEST_F(JobMatchTest, DoubleQuoteRefusedInTheTitle)
    {
        t.type(form().txtJobTitle, "Sales \"Top\"");
        EXPECT_EQ(form().txtJobTitle.text(), "Sales Top");
        EXPECT_EQ(t.ui.beeps(), 2);
        t.type(form().txtJobTitle, std::string(40, 'X'));
        EXPECT_EQ(form().txtJobTitle.text().size(), 30u);
    }

    enum class Outcome { Refused, Tampering, Scored };

    struct SheetCase {
        const char* name;
        std::string sheet;
        Outcome outcome;
        std::string stored; // JOB.DAT once scored; empty: not looked at
    };

    void PrintTo(const SheetCase& c, std::ostream* os)
    {
        *os << c.name;
    }

    class JobSheetTest : public JobMatchTest, public testing::WithParamInterface<SheetCase> { };

    // Given a sheet, "&Print Reports" should refuse it when L1, P1 or E1 is empty,
    // call it tampering past the answer limits (JOB.DAT left as it was), and
    // otherwise score it with an empty box counting 0.
    TEST_P(JobSheetTest, RefusesTampersOrScores)
    {
        const SheetCase& c = GetParam();
        const std::string old = "\"G1L1E1P1\",\"L\",1,\"G\",1,2,1,\"OLD JOB\"\r\n";
        t.files.files["JOB.DAT"] = old;
        t.type(form().txtJobTitle, "Clerk");
        typeSheet(c.sheet);
        const int beepsBefore = t.ui.beeps();
        click(form().cmdPrintReports);
        switch (c.outcome) {
        case Outcome::Refused:
            EXPECT_EQ(t.ui.beeps(), beepsBefore + 1);
            EXPECT_EQ(t.ui.messages,
                (std::vector<std::string> {"All data MUST be entered before printing report."}));
            ASSERT_EQ(t.program.activeForm()->name(), "JobMatch");
            EXPECT_EQ(form().answers.box(39).text(), c.sheet.substr(39, 1));
            // The focus goes to the first of the required boxes that is empty.
            for (int item : {2, 3, 10}) {
                if (c.sheet[static_cast<std::size_t>(item - 1)] == ' ') {
                    EXPECT_EQ(form().focused(), &form().answers.box(item - 1));
                    break;
                }
            }
            EXPECT_EQ(jobFile(), old);
            break;
        case Outcome::Tampering:
            EXPECT_EQ(t.ui.messages,
                (std::vector<std::string> {
                    "Detect strong possibility of response tampering.  Invalidating report."}));
            EXPECT_EQ(t.program.activeForm()->name(), "MainMenu");
            EXPECT_EQ(jobFile(), old);
            break;
        case Outcome::Scored:
            EXPECT_TRUE(t.ui.messages.empty());
            EXPECT_EQ(t.program.activeForm()->name(), "PrintJobReport");
            EXPECT_NE(jobFile(), old);
            if (!c.stored.empty()) {
                EXPECT_EQ(jobFile(), c.stored);
            }
            break;
        }
    }

    INSTANTIATE_TEST_SUITE_P(Sheets, JobSheetTest,
        testing::Values(SheetCase {"Item2Empty", without(ExampleSheet, {2}), Outcome::Refused, {}},
            SheetCase {"Item10Empty", without(ExampleSheet, {10}), Outcome::Refused, {}},
            // C1 counts 0: C's sum falls from 22 to 17, its digit from 3 to 2.
            SheetCase {"Item7Empty", without(ExampleSheet, {7}), Outcome::Scored,
                "\"C2L2I3P2\",\"C\",2,\"I\",3,4,2,\"CLERK\"\r\n"},
            SheetCase {"OnlyTheThreeRequired", " 11      1" + std::string(30, ' '), Outcome::Scored, {}},
            SheetCase {"TwentyOneFives", std::string(21, '5') + std::string(19, ' '), Outcome::Tampering, {}},
            SheetCase {"TwentyFives", std::string(20, '5') + std::string(20, '4'), Outcome::Scored, {}},
            SheetCase {"TwentyOneOnes", std::string(21, '1') + std::string(19, '2'), Outcome::Tampering, {}},
            SheetCase {"TwentyFiveThrees", std::string(25, '3') + std::string(15, '2'), Outcome::Scored, {}},
            SheetCase {
                "TwentySixThrees", std::string(26, '3') + std::string(14, '2'), Outcome::Tampering, {}}),
        [](const testing::TestParamInfo<SheetCase>& info) { return std::string(info.param.name); });

    // Given two jobs scored in a row, JOB.DAT should hold the second alone.
    TEST_F(JobMatchTest, SecondJobReplacesTheFirst)
    {
        t.type(form().txtJobTitle, "Clerk");
        t.type(form().answers.box(0), ExampleSheet);
        click(form().cmdPrintReports);
        click(t.form<PrintJobReport>().cmdBack);
        EXPECT_EQ(form().txtJobTitle.text(), "");
        EXPECT_EQ(form().answers.box(0).text(), "");
        t.type(form().txtJobTitle, "Foreman");
        t.type(form().answers.box(0), SecondSheet);
        click(form().cmdPrintReports);
        EXPECT_EQ(jobFile(), "\"C4L4I1P3\",\"L\",4,\"I\",1,4,3,\"FOREMAN\"\r\n");
    }

    // Given a JOB.DAT that cannot be written, we should say so, keep the form
    // with its entries and the old JOB.DAT, and store the job on a retry.
    TEST_F(JobMatchTest, FailedWriteKeepsTheEntriesAndTheOldJob)
    {
        const std::string old = "\"G1L1E1P1\",\"L\",1,\"G\",1,2,1,\"OLD JOB\"\r\n";
        t.files.files["JOB.DAT"] = old;
        t.files.failing = {"JOB.DAT"};
        t.type(form().txtJobTitle, "Clerk");
        t.type(form().answers.box(0), ExampleSheet);
        click(form().cmdPrintReports);
        ASSERT_EQ(t.ui.messages.size(), 1u);
        EXPECT_NE(t.ui.messages[0].find("JOB.DAT could not be written"), std::string::npos);
        EXPECT_EQ(t.program.activeForm()->name(), "JobMatch");
        EXPECT_EQ(form().txtJobTitle.text(), "CLERK");
        EXPECT_EQ(form().answers.box(39).text(), "4");
        EXPECT_EQ(jobFile(), old);

        t.files.failing.clear();
        click(form().cmdPrintReports);
        EXPECT_EQ(jobFile(), "\"C3L2I3P2\",\"C\",3,\"I\",3,4,2,\"CLERK\"\r\n");
        EXPECT_EQ(t.program.activeForm()->name(), "PrintJobReport");
    }

    // Given a working record left by a person's evaluation, opening the form
    // should delete it and leave the history alone.
    TEST_F(JobMatchTest, OpeningDeletesTheWorkingRecordOnly)
    {
        click(form().cmdExit);
        t.files.files["History.tmp"] = "stale";
        t.files.files["History"] = "kept";
        click(t.form<MainMenu>().cmdJobEval);
        EXPECT_EQ(t.files.files.count("History.tmp"), 0u);
        EXPECT_EQ(t.files.files["History"], "kept");
    }

} // namespace
} // namespace tav::test
