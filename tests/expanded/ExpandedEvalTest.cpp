#include "expanded/ExpandedEval.h"
#include "app/MainMenu.h"
#include "expanded/PrintExpanded.h"
#include "questionnaire/Notices.h"
#include "report/ProfileChart.h"
#include "support/Fakes.h"
#include "support/Records.h"

#include <gtest/gtest.h>

namespace tav::test {
namespace {

    // The worked example in item order (E1 S1 I1 C1 S2 U1 E2 P1 L1 E3 ...): C*L*I*P*,
    // greatest C, secondary I.
    const std::string WorkedExample = "1345222331243433123451222454311321234234";

    const std::string JohnDoe = Evaluation {.date = "03-14-2002"}.line();
    const std::string JohnDoesRecord
        = "\"123456789\",\"C*L*I*P*\",\"C\",\"I\",\"03-15-2002\",\"JOHN DOE\"\r\n";
    // Someone else's expanded evaluation: History2 is there, so a press that took
    // the reprint path would not fall through to scoring.
    const std::string SomeoneElsesRecord
        = ExpandedEvaluation {"987654321", "SOMEONE", "02-01-2002", {"G*L*E*P*", "L", "G"}}.line();
    const std::string JohnDoesWorkingRecord
        = "\"JOHN DOE\",\"123456789\",\"C3L2I3P2\",\"CLERK\",\"C\",\"I\",3,3\r\n\"C*L*I*P*\",\"C\",\"I\"\r\n";

    class ExpandedEvalTest : public testing::Test {
    protected:
        void SetUp() override
        {
            t.files.files["History"] = JohnDoe;
            t.toMainMenu();
            t.program.handle([&] { t.form<MainMenu>().cmdExpandedEval.click(); });
        }
        ExpandedEval& form() { return *dynamic_cast<ExpandedEval*>(t.program.findForm("ExpandedEval")); }
        void typeAnswers(const std::string& answers, int from = 0)
        {
            for (std::size_t i = 0; i < answers.size(); ++i)
                t.type(form().answers.box(from + static_cast<int>(i)), answers.substr(i, 1));
        }
        void press()
        {
            t.program.handle([&] { form().cmdPrintReports.click(); });
        }
        std::string file(const char* name) { return t.files.read(name).value_or("(none)"); }
        std::string active() { return t.program.activeForm()->name(); }

        TestProgram t {"", "~027\nBLANK EXPANDED FORM\n"};
    };

    // Given a person keyed in full, the form should store one History2 record,
    // join it with the primary profile in History.tmp, and hand over to the print form.
    TEST_F(ExpandedEvalTest, ScoresStoresAndOpensThePrintForm)
    {
        EXPECT_EQ(form().caption(), "TAV  Expanded Evaluation System");
        t.type(form().txtSSN, "123456789");
        typeAnswers(WorkedExample);
        EXPECT_EQ(form().focused(), &form().cmdPrintReports);
        press();
        EXPECT_EQ(file("History2"), JohnDoesRecord);
        EXPECT_EQ(file("History.tmp"), JohnDoesWorkingRecord);
        EXPECT_EQ(active(), "PrintExpanded");
        EXPECT_EQ(t.program.findForm("ExpandedEval"), nullptr);
        EXPECT_TRUE(t.ui.messages.empty());
    }

    // Given a person evaluated twice, the ninth character should bring the name of
    // the later record and the focus to item 1; an unknown one the notice.
    TEST_F(ExpandedEvalTest, LookupTakesTheLastMatchOrShowsTheNotice)
    {
        t.files.files["History"] = Evaluation {.name = "OLD NAME",
                                       .date = "01-01-2001",
                                       .job = "OLD JOB",
                                       .profile = {"G1L1E1P1", "L", 1, "G", 1, 2, 1}}
                                       .line()
            + JohnDoe;
        t.type(form().txtSSN, "12345678");
        EXPECT_EQ(form().txtName1.text(), "");
        t.type(form().txtSSN, "9");
        EXPECT_EQ(form().txtName1.text(), "JOHN DOE");
        EXPECT_TRUE(form().txtName1.locked());
        EXPECT_EQ(form().focused(), &form().answers.box(0));

        const int beeps = t.ui.beeps();
        form().txtSSN.backspace();
        t.type(form().txtSSN, "8");
        EXPECT_EQ(active(), "NotFoundMain");
        EXPECT_EQ(t.ui.beeps(), beeps + 1);
        EXPECT_EQ(form().txtSSN.text(), "123456788");
        EXPECT_EQ(form().txtName1.text(), "JOHN DOE");
        EXPECT_EQ(form().focused(), &form().txtSSN);
    }

    // Given an identifier typed in lower case, it should be looked up upper-cased,
    // and reaching item 8 should not start a second lookup that moves the focus.
    TEST_F(ExpandedEvalTest, IdentifierUpperCasedAsTypedSoItemEightKeepsTheFocus)
    {
        t.files.files["History"]
            = Evaluation {.id = "AB1234567", .name = "ANN", .date = "03-14-2002", .job = ""}.line();
        t.type(form().txtSSN, "ab\"1234567");
        EXPECT_EQ(form().txtSSN.text(), "AB1234567");
        EXPECT_EQ(form().txtName1.text(), "ANN");
        typeAnswers(WorkedExample.substr(0, 8));
        EXPECT_EQ(form().focused(), &form().answers.box(8));
    }

    // Given two stored expanded evaluations and no new answers, the press should
    // hand over the later one and store nothing.
    TEST_F(ExpandedEvalTest, ReprintTakesTheLaterRecordAndStoresNothing)
    {
        const std::string history2
            = ExpandedEvaluation {.date = "01-01-2002", .result = {"G*S*E*U*", "E", "S"}}.line()
            + SomeoneElsesRecord + JohnDoesRecord;
        t.files.files["History2"] = history2;
        t.type(form().txtSSN, "123456789");
        press();
        EXPECT_EQ(file("History2"), history2);
        EXPECT_EQ(file("History.tmp"), JohnDoesWorkingRecord);
        EXPECT_EQ(active(), "PrintExpanded");
    }

    // Given an identifier without an expanded evaluation and no new answers, the
    // press should refuse it.
    TEST_F(ExpandedEvalTest, ReprintOfAnIdentifierWithoutExpandedRecord)
    {
        t.files.files["History2"] = SomeoneElsesRecord;
        t.type(form().txtSSN, "123456789");
        press();
        EXPECT_EQ(t.ui.messages.back(),
            "Item not found in History file.  All data MUST be entered before printing report.");
        EXPECT_EQ(form().focused(), &form().txtSSN);
        EXPECT_EQ(file("History.tmp"), "(none)");
    }

    // Given no History2 yet, a press without new answers should score the answers
    // on the form (as after a notice in front of the form cleared the flag).
    TEST_F(ExpandedEvalTest, WithoutHistory2ThePressScoresTheForm)
    {
        t.type(form().txtSSN, "123456789");
        typeAnswers(WorkedExample);
        form().NewAnswers = 0;
        press();
        EXPECT_EQ(file("History2"), JohnDoesRecord);
        EXPECT_EQ(active(), "PrintExpanded");
    }

    // Given a History2 that opens but cannot be read, a press without new
    // answers should score the answers on the form, as without a History2:
    // stored where the file takes the append, refused with a message where
    // it cannot (a folder of that name).
    TEST_F(ExpandedEvalTest, UnreadableHistory2ThePressScoresTheForm)
    {
        for (const bool appendFails : {false, true}) {
            SCOPED_TRACE(appendFails);
            TestProgram t2 {"", "~027\nBLANK EXPANDED FORM\n"};
            t2.files.files["History"] = JohnDoe;
            t2.files.unreadable = {"History2"};
            if (appendFails)
                t2.files.failing = {"History2"};
            t2.toMainMenu();
            t2.program.handle([&] { t2.form<MainMenu>().cmdExpandedEval.click(); });
            auto& eval = t2.form<ExpandedEval>();
            t2.type(eval.txtSSN, "123456789");
            for (std::size_t i = 0; i < WorkedExample.size(); ++i)
                t2.type(eval.answers.box(static_cast<int>(i)), WorkedExample.substr(i, 1));
            eval.NewAnswers = 0;
            t2.program.handle([&] { eval.cmdPrintReports.click(); });
            if (appendFails) {
                ASSERT_EQ(t2.ui.messages.size(), 1u);
                EXPECT_NE(t2.ui.messages[0].find("History2 could not be written"), std::string::npos);
                EXPECT_EQ(t2.program.activeForm()->name(), "ExpandedEval");
            } else {
                EXPECT_TRUE(t2.ui.messages.empty());
                EXPECT_EQ(t2.files.files["History2"], JohnDoesRecord);
                EXPECT_EQ(t2.program.activeForm()->name(), "PrintExpanded");
            }
        }
    }

    // Given answers keyed and then a notice over the form (another identifier
    // typed by mistake), the answers should still be scored once the notice
    // is closed and the identifier corrected.
    TEST_F(ExpandedEvalTest, AnswersKeyedBeforeANoticeAreStillScored)
    {
        t.files.files["History2"] = SomeoneElsesRecord;
        t.type(form().txtSSN, "123456789");
        typeAnswers(WorkedExample);
        t.program.handle([&] { form().click(form().txtSSN); });
        t.program.handle([&] { form().txtSSN.setText(""); });
        t.type(form().txtSSN, "555555555");
        ASSERT_EQ(active(), "NotFoundMain");
        t.program.handle([&] { t.form<NotFoundMain>().click(t.form<NotFoundMain>().Command1); });
        EXPECT_EQ(form().focused(), &form().txtSSN);
        t.program.handle([&] { form().txtSSN.setText(""); });
        t.type(form().txtSSN, "123456789");
        press();
        EXPECT_EQ(file("History2"), SomeoneElsesRecord + JohnDoesRecord);
        EXPECT_EQ(active(), "PrintExpanded");
    }

    // Given a person looked up, the print form should have their name and
    // profile even when History.tmp is missing or stops after its first fields.
    TEST_F(ExpandedEvalTest, LookedUpProfileStandsInForAShortWorkingRecord)
    {
        for (const std::string& working : {std::string(), std::string("\"JOHN DOE\",\"123456789\"")}) {
            SCOPED_TRACE(working);
            t.type(form().txtSSN, "123456789");
            if (working.empty())
                t.files.files.erase("History.tmp");
            else
                t.files.files["History.tmp"] = working;
            t.program.handle([&] { t.program.moveTo<PrintExpanded>(form()); });
            auto& print = t.form<PrintExpanded>();
            EXPECT_EQ(print.txtNameFoundRept.text(), "JOHN DOE");
            EXPECT_EQ(print.txtSSNRept.text(), "123456789");
            EXPECT_EQ(chartDescription(print.chart.picProfileChart.chart()),
                "C 3, L 2, I 3, P 2; greatest C, secondary I");
            t.program.handle([&] { print.cmdBack.click(); });
        }
    }

    // Given a person whom History lacks, the scoring should keep its record, then
    // show NotFound over the form, which keeps its entries.
    TEST_F(ExpandedEvalTest, ScoringAPersonHistoryLacksKeepsTheRecordThenNotFound)
    {
        t.type(form().txtSSN, "555555555");
        ASSERT_EQ(active(), "NotFoundMain");
        t.program.handle([&] { t.form<NotFoundMain>().click(t.form<NotFoundMain>().Command1); });
        typeAnswers(WorkedExample);
        press();
        EXPECT_EQ(file("History2"), "\"555555555\",\"C*L*I*P*\",\"C\",\"I\",\"03-15-2002\",\"\"\r\n");
        EXPECT_EQ(active(), "NotFound");
        EXPECT_EQ(form().answers.box(39).text(), "4");
        EXPECT_EQ(file("History.tmp"), "(none)");

        // The record is kept: a second press reprints it, and finds no person again.
        t.program.handle([&] { t.form<NotFound>().click(t.form<NotFound>().Command1); });
        press();
        EXPECT_EQ(active(), "NotFound");
        EXPECT_EQ(file("History2"), "\"555555555\",\"C*L*I*P*\",\"C\",\"I\",\"03-15-2002\",\"\"\r\n");
    }

    // Given a short identifier and a sheet with an empty box, the length should be
    // refused first, then the empty box; neither stores anything nor loses the
    // new answers.
    TEST_F(ExpandedEvalTest, ShortIdentifierThenEmptyBoxRefused)
    {
        t.files.files["History2"] = SomeoneElsesRecord;
        t.type(form().txtSSN, "12345678");
        typeAnswers(WorkedExample.substr(0, 39));
        press();
        EXPECT_EQ(t.ui.messages.back(),
            "SSN/ID must be 9 characters  in length.  If your ID code is not 9 characters in length, please "
            "add "
            "0's to the end of your number.");
        EXPECT_EQ(t.ui.events[t.ui.events.size() - 2], "beep");
        EXPECT_EQ(form().focused(), &form().txtSSN);

        t.type(form().txtSSN, "9");
        press();
        EXPECT_EQ(t.ui.messages.back(), "All data MUST be entered before printing report.");
        EXPECT_EQ(t.ui.events[t.ui.events.size() - 2], "beep");
        EXPECT_EQ(form().focused(), &form().txtSSN);
        EXPECT_EQ(file("History2"), SomeoneElsesRecord);

        typeAnswers(WorkedExample.substr(39), 39);
        press();
        EXPECT_EQ(file("History2"), SomeoneElsesRecord + JohnDoesRecord);
        EXPECT_EQ(active(), "PrintExpanded");
    }

    TEST_F(ExpandedEvalTest, TamperingGoesToTheMainMenuAndStoresNothing)
    {
        t.type(form().txtSSN, "123456789");
        typeAnswers(std::string(26, '3') + std::string(14, '5'));
        press();
        EXPECT_EQ(
            t.ui.messages.back(), "Detect strong possibility of response tampering.  Invalidating report.");
        EXPECT_EQ(active(), "MainMenu");
        EXPECT_EQ(file("History2"), "(none)");
    }

    // Given a data file that cannot be written, the form should say which, keep
    // its entries, and on retry score the answers on the form, storing the
    // evaluation once.
    TEST_F(ExpandedEvalTest, FailedWriteKeepsTheFormAndTheRetryStoresOnce)
    {
        for (const char* failing : {"History2", "History.tmp"}) {
            SCOPED_TRACE(failing);
            t.files.files["History2"] = SomeoneElsesRecord;
            t.type(form().txtSSN, "123456789");
            typeAnswers(WorkedExample);
            t.files.failing = {failing};
            t.ui.messages.clear();
            press();
            ASSERT_EQ(t.ui.messages.size(), 1u);
            EXPECT_NE(t.ui.messages[0].find(std::string("The file ") + failing + " could not be written"),
                std::string::npos);
            EXPECT_EQ(active(), "ExpandedEval");
            EXPECT_EQ(form().answers.box(39).text(), "4");
            EXPECT_EQ(file("History.tmp"), "(none)");

            t.files.failing.clear();
            press();
            EXPECT_EQ(file("History2"), SomeoneElsesRecord + JohnDoesRecord);
            EXPECT_EQ(file("History.tmp"), JohnDoesWorkingRecord);
            ASSERT_EQ(active(), "PrintExpanded");
            t.program.handle([&] { t.form<PrintExpanded>().cmdBack.click(); });
        }
    }

    TEST_F(ExpandedEvalTest, ActivationDeletesTheWorkingRecordAndEscLeaves)
    {
        t.files.files["History.tmp"] = "stale";
        t.program.handle([&] { form().pressKey(SpecialKey::Escape); });
        ASSERT_EQ(active(), "MainMenu");
        t.program.handle([&] { t.form<MainMenu>().cmdExpandedEval.click(); });
        EXPECT_EQ(file("History.tmp"), "(none)");
        EXPECT_EQ(form().NewAnswers, 0);
        EXPECT_EQ(form().focused(), &form().txtSSN);
    }

} // namespace
} // namespace tav::test
