#include "operational/OperationalEval.h"
#include "app/MainMenu.h"
#include "operational/PrintOperational.h"
#include "questionnaire/Notices.h"
#include "support/Fakes.h"
#include "support/Records.h"

#include <gtest/gtest.h>

namespace tav::test {
namespace {

    // One person evaluated twice under two names: here the earlier record
    // names him.
    const std::string TwoRecordsOfOnePerson = historyOf({
        {.name = "JOHN SMITH", .date = "01-01-2001", .profile = {"G1L1E1P1", "L", 1, "G", 1, 2, 1}},
        {.id = "555555555", .name = "MARY ROE", .date = "01-02-2001", .job = "NURSE"},
        {.date = "02-02-2002"},
    });

    // Answers E1 ... E9, E0 whose total is 44 (rating 5).
    const char* const Total44 = "1113511511";

    class OperationalEvalTest : public testing::Test {
    protected:
        void SetUp() override
        {
            t.files.files["History"] = TwoRecordsOfOnePerson;
            t.toMainMenu();
            t.form<MainMenu>().cmdOperationalEval.click();
            t.program.collectGarbage();
        }
        OperationalEval& form() { return t.form<OperationalEval>(); }
        std::string tempfile() { return t.files.files["Tempfile.dat"]; }

        TestProgram t {"", "~213\nBLANK OPERATIONAL FORM\n"};
    };

    TEST_F(OperationalEvalTest, OpensEmptyForAnIndividual)
    {
        auto& f = form();
        EXPECT_EQ(f.caption(), "TAV  Operational Evaluation System");
        EXPECT_FALSE(f.hasCloseBox());
        EXPECT_TRUE(f.optIndividual.selected());
        EXPECT_FALSE(f.optJob.selected());
        // The design caption stands until an option is clicked.
        EXPECT_EQ(f.lblName.caption(), "Job Name/code:");
        EXPECT_TRUE(f.txtSSN.visible());
        EXPECT_EQ(f.focused(), &f.txtSSN);
        auto* question2 = dynamic_cast<Label*>(f.find("lblE2"));
        auto* question10 = dynamic_cast<Label*>(f.find("lblE0"));
        ASSERT_TRUE(question2 && question10);
        EXPECT_EQ(question2->caption(),
            "2.  Which is most important?      BEING ON TIME  1  2  3  4  5   BEING THERE EVERY DAY");
        EXPECT_EQ(
            question10->caption(), "10.   Which is most important?      TIME    1  2  3  4  5    MONEY");
        for (int item = 0; item < f.answers.size(); ++item)
            EXPECT_EQ(f.answers.box(item).maxLength(), 1) << f.answers.box(item).name();
    }

    TEST_F(OperationalEvalTest, ActivationDeletesTheWorkingRecord)
    {
        t.files.files["History.tmp"] = "stale";
        form().cmdExit.click();
        t.form<MainMenu>().cmdOperationalEval.click();
        EXPECT_EQ(t.files.files.count("History.tmp"), 0u);
    }

    // Given the job option, the identifier goes and the name's label follows;
    // back on the individual option, both come back.
    TEST_F(OperationalEvalTest, OptionButtonsShowHideAndRelabel)
    {
        auto& f = form();
        f.click(f.optJob);
        EXPECT_FALSE(f.lblSSN.visible());
        EXPECT_FALSE(f.txtSSN.visible());
        EXPECT_EQ(f.lblName.caption(), "Job name/code:");
        EXPECT_EQ(f.focused(), &f.txtName1);
        f.click(f.optIndividual);
        EXPECT_TRUE(f.lblSSN.visible());
        EXPECT_TRUE(f.txtSSN.visible());
        EXPECT_EQ(f.lblName.caption(), "Name:");
        EXPECT_FALSE(f.optJob.selected());
    }

    // Given a person with two evaluations, the earliest names him, and the
    // answers start.
    TEST_F(OperationalEvalTest, LookupTakesTheFirstRecord)
    {
        t.type(form().txtSSN, "12345678");
        EXPECT_EQ(form().txtName1.text(), "");
        t.type(form().txtSSN, "9");
        EXPECT_EQ(form().txtName1.text(), "JOHN SMITH");
        EXPECT_EQ(form().focused(), &form().E1);
        EXPECT_EQ(t.program.tav().PersonId(), "123456789");
        EXPECT_EQ(t.program.tav().PersonName(), "JOHN SMITH");
        EXPECT_TRUE(t.ui.messages.empty());
    }

    // Given an identifier the history lacks, or no history at all, the notice
    // comes up over the form and nothing on the form changes.
    TEST_F(OperationalEvalTest, UnknownIdentifierShowsTheNotice)
    {
        for (bool historyExists : {true, false}) {
            SCOPED_TRACE(historyExists ? "not in History" : "no History");
            if (!historyExists)
                t.files.files.erase("History");
            auto& f = form();
            f.txtSSN.setText("");
            f.txtName1.setText("typed name");
            // Upper-cased as typed, the double quote refused.
            t.type(f.txtSSN, "abc\"456789");
            ASSERT_NE(dynamic_cast<NotFoundMain*>(t.program.activeForm()), nullptr);
            EXPECT_EQ(f.txtName1.text(), "typed name");
            EXPECT_EQ(f.txtSSN.text(), "ABC456789");
            EXPECT_EQ(f.focused(), &f.txtSSN);
            t.form<NotFoundMain>().Command1.click();
            t.program.collectGarbage();
        }
    }

    // Given answers typed in a row, a wrong key is refused in place, each valid
    // answer moves on, and the last leads to the print button; the name is
    // upper-cased as the answers start.
    TEST_F(OperationalEvalTest, AnswersAdvanceFromE1ToPrintReports)
    {
        auto& f = form();
        t.type(f.txtName1, "night clerk");
        t.type(f.E1, "7");
        EXPECT_EQ(f.txtName1.text(), "NIGHT CLERK");
        EXPECT_EQ(f.E1.text(), "");
        EXPECT_EQ(f.focused(), &f.E1);
        EXPECT_EQ(t.ui.beeps(), 1);
        t.type(f.E1, "123451234");
        EXPECT_EQ(f.E9.text(), "4");
        EXPECT_EQ(f.focused(), &f.E0);
        // A box takes one character: a second one in a full box is dropped.
        t.type(f.E9, "5");
        EXPECT_EQ(f.E9.text(), "4");
        t.type(f.E0, "5");
        EXPECT_EQ(f.focused(), &f.cmdPrintReports);
    }

    // Given an individual and a job evaluation, the working file holds the
    // rating, the identifier (none for a job, whatever the hidden box holds),
    // the name and the kind, and the print form opens.
    TEST_F(OperationalEvalTest, WorkingFileByteForByte)
    {
        t.type(form().txtSSN, "123456789");
        t.type(form().E1, Total44);
        form().cmdPrintReports.click();
        EXPECT_EQ(tempfile(), "5,\"123456789\",\"JOHN SMITH\",\"I\"\r\n");
        ASSERT_NE(dynamic_cast<PrintOperational*>(t.program.activeForm()), nullptr);
        EXPECT_EQ(t.program.findForm("OperationalEval"), nullptr);

        t.form<PrintOperational>().cmdBack.click();
        t.program.collectGarbage();
        auto& f = form();
        t.type(f.txtSSN, "123456789");
        f.click(f.optJob);
        f.txtName1.setText("");
        t.type(f.txtName1, "warehouse \"lead\", nights");
        t.type(f.E1, "5555555555");
        f.cmdPrintReports.click();
        EXPECT_EQ(tempfile(), "2,\"\",\"WAREHOUSE LEAD, NIGHTS\",\"J\"\r\n");
    }

    // Given a sheet with a question unanswered, nothing is written and the
    // focus goes to the first empty box.
    TEST_F(OperationalEvalTest, EmptyAnswerIsRefused)
    {
        auto& f = form();
        t.type(f.txtSSN, "123456789");
        t.type(f.E1, "1111");
        t.type(f.E6, "11111");
        f.cmdPrintReports.click();
        EXPECT_EQ(
            t.ui.messages, (std::vector<std::string> {"All data MUST be entered before printing report."}));
        EXPECT_EQ(t.ui.beeps(), 1);
        EXPECT_EQ(f.focused(), &f.E5);
        EXPECT_EQ(t.files.files.count("Tempfile.dat"), 0u);
        EXPECT_EQ(t.program.activeForm(), &f);
    }

    // Given a working file that cannot be written, the form stays with its
    // entries, and a retry once the disk takes writes goes through.
    TEST_F(OperationalEvalTest, FailedWriteKeepsTheEntries)
    {
        t.files.failing = {"Tempfile.dat"};
        auto& f = form();
        t.type(f.txtSSN, "123456789");
        t.type(f.E1, Total44);
        f.cmdPrintReports.click();
        ASSERT_EQ(t.ui.messages.size(), 1u);
        EXPECT_NE(t.ui.messages[0].find("Tempfile.dat could not be written"), std::string::npos);
        EXPECT_EQ(t.program.activeForm(), &f);
        EXPECT_EQ(f.txtName1.text(), "JOHN SMITH");
        EXPECT_EQ(f.E0.text(), "1");
        EXPECT_EQ(t.files.files.count("Tempfile.dat"), 0u);

        t.files.failing.clear();
        f.cmdPrintReports.click();
        EXPECT_EQ(tempfile(), "5,\"123456789\",\"JOHN SMITH\",\"I\"\r\n");
        EXPECT_EQ(t.program.activeForm()->name(), "PrintOperational");
    }

    // Given a job evaluation, the identifier is hidden, so the blank
    // questionnaire hands the focus back to the job's name.
    TEST_F(OperationalEvalTest, BlankQuestionnaireFocusesTheJobNameForAJob)
    {
        auto& f = form();
        f.click(f.optJob);
        f.click(f.cmdPrintResponse);
        EXPECT_EQ(f.focused(), &f.txtName1);
        t.printer.failsJobs = true;
        f.click(f.cmdPrintResponse);
        EXPECT_EQ(f.cmdPrintResponse.caption(), "Click to print evaluation form");
        EXPECT_EQ(f.focused(), &f.txtName1);
    }

    TEST_F(OperationalEvalTest, EscapeLeadsToTheMainMenu)
    {
        form().pressKey(SpecialKey::Escape);
        EXPECT_EQ(t.program.activeForm()->name(), "MainMenu");
    }

} // namespace
} // namespace tav::test
