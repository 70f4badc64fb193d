// Given a person answering on the screen, the response form should get the
// answers as if keyed, score them to the same record, and keep nothing of a
// questionnaire the operator stopped half-way.

#include "respondent/RespondentView.h"
#include "app/MainMenu.h"
#include "primary/EMSResponse.h"
#include "questionnaire/DoubleKeying.h"
#include "support/Fakes.h"
#include "support/Records.h"
#include "support/ResponseForms.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tav::test {
namespace {

    const std::string Sheet = "3313252341433224444215115233433122242132";
    const std::string Stored
        = "\"123456789\",\"C3L2I3P2\",\"C\",3,\"I\",3,4,2,\"03-15-2002\",\"JOHN DOE\",\"CLERK\"\r\n";

    class RespondentViewTest : public testing::Test {
    protected:
        void SetUp() override
        {
            // Double keying asked for: answers given on the screen skip it.
            t.files.files["win/Win.ini"] = "[Tavolin]\r\nVerification=Required\r\n";
            t.toMainMenu();
            t.form<MainMenu>().cmdPrimaryEval.click();
            t.program.collectGarbage();
        }
        EMSResponse& form() { return t.form<EMSResponse>(); }
        RespondentView* view() { return dynamic_cast<RespondentView*>(t.program.activeForm()); }
        void handOver()
        {
            t.type(form().txtSSN, "123456789");
            t.type(form().txtName1, "John Doe");
            t.type(form().txtJobTitle, "Clerk");
            form().cmdLetAnswer.click();
        }
        // Types the answers as the person would, a key each.
        void answer(const std::string& answers)
        {
            for (char c : answers)
                view()->typeKey(c);
        }

        TestProgram t {"~099\nBLANK FORM\n"};
    };

    // Given the 40 answers typed in the view, Finish and the operator's
    // chord should fill the boxes, and the print button store the record
    // keying the same sheet stores, without a second keying.
    TEST_F(RespondentViewTest, AnswersGivenOnScreenStoreWhatKeyingStores)
    {
        handOver();
        ASSERT_NE(view(), nullptr);
        EXPECT_EQ(view()->lblPerson.caption(), "JOHN DOE");
        EXPECT_EQ(view()->lblInstructions.caption(),
            "On a scale of 1 to 5, indicate HOW WELL THE TERM DESCRIBES YOU AS A PERSON.\n"
            "Please use the following as a guide:\n"
            "1-Not very   2-Just a little   3-Somewhat   4-Ordinarily   5-Very");
        EXPECT_EQ(view()->lblItem.caption(), "Calm");
        EXPECT_EQ(view()->answerButton(1).caption(), "&1  Not very");
        EXPECT_EQ(view()->answerButton(5).caption(), "&5  Very");
        EXPECT_FALSE(view()->answerButton(6).visible());
        answer(Sheet);
        ASSERT_TRUE(view()->session().reviewing());
        view()->cmdFinish.click();
        EXPECT_TRUE(view()->lblThanks.visible());
        EXPECT_FALSE(view()->lblItem.visible());
        view()->operatorReturns();
        t.program.collectGarbage();
        ASSERT_EQ(view(), nullptr);

        EXPECT_TRUE(form().keying.answeredOnScreen());
        EXPECT_EQ(form().txtName1.text(), "JOHN DOE");
        EXPECT_EQ(form().answers.box(39).text(), "2");
        EXPECT_EQ(form().keying.screenTiming().perItem.size(), 40U);
        form().cmdPrintReports.click();
        EXPECT_EQ(t.files.files["History"], Stored);
        EXPECT_GT(std::ranges::count(t.ui.events, std::string("status Answered on screen")), 0);
    }

    // Given the person going back with Previous (or the left arrow), the
    // answer given there should replace the first one.
    TEST_F(RespondentViewTest, PreviousChangesAnEarlierAnswer)
    {
        handOver();
        answer("31");
        view()->pressKey(SpecialKey::Left);
        EXPECT_EQ(view()->lblItem.caption(), "Follower");
        EXPECT_EQ(view()->answerButton(1).caption(), "&1  Not very  (your answer)");
        view()->cmdPrevious.click();
        view()->answerButton(5).click();
        EXPECT_EQ(view()->session().progress(), "Item 2 of 40");
        answer(Sheet.substr(1));
        view()->cmdFinish.click();
        view()->operatorReturns();
        EXPECT_EQ(form().answers.box(0).text(), "5");
    }

    // Given an item left unanswered, Finish should be refused with the
    // view's own words until the item, gone back to from the review, is
    // answered.
    TEST_F(RespondentViewTest, AnUnansweredItemBlocksFinish)
    {
        handOver();
        answer(Sheet.substr(0, 10));
        view()->cmdNext.click();
        answer(Sheet.substr(11));
        ASSERT_TRUE(view()->session().reviewing());
        EXPECT_EQ(view()->tblUnanswered.rowCount(), 1U);
        EXPECT_EQ(view()->tblUnanswered.cell(0, 0), "11");
        view()->cmdFinish.click();
        EXPECT_FALSE(view()->session().finished());
        EXPECT_EQ(view()->lblReview.caption(), EveryItemWanted);
        view()->cmdAnswerItem.click();
        EXPECT_EQ(view()->session().progress(), "Item 11 of 40");
        answer(Sheet.substr(10, 1));
        EXPECT_TRUE(view()->session().reviewing()) << "back to the review it came from";
        EXPECT_FALSE(view()->tblUnanswered.visible());
        view()->cmdFinish.click();
        EXPECT_TRUE(view()->session().finished());
    }

    // Given the operator closing the view half-way, the question should come
    // first: No keeps the person answering, Yes discards every answer and
    // stores nothing.
    TEST_F(RespondentViewTest, ClosingHalfWayAsksThenDiscards)
    {
        handOver();
        answer(Sheet.substr(0, 12));
        t.ui.choiceAnswers = {1};
        view()->requestClose();
        ASSERT_NE(view(), nullptr);
        EXPECT_EQ(view()->session().progress(), "Item 13 of 40");
        t.ui.choiceAnswers = {0};
        view()->operatorReturns();
        t.program.collectGarbage();
        ASSERT_EQ(view(), nullptr);
        EXPECT_FALSE(form().keying.answeredOnScreen());
        EXPECT_EQ(form().answers.box(0).text(), "");
        EXPECT_EQ(t.files.files.count("History"), 0U);
    }

    // Given a short identifier, the form should refuse to hand the screen
    // over, as its print button refuses.
    TEST_F(RespondentViewTest, AShortIdentifierIsRefusedBeforeTheHandOver)
    {
        t.type(form().txtSSN, "1234");
        form().cmdLetAnswer.click();
        EXPECT_EQ(view(), nullptr);
        EXPECT_EQ(t.program.activeForm(), &form());
    }

    // Every response form a person (or, for the job form, a manager)
    // answers: the sheet answered on the screen should store the same bytes
    // in every file as the same sheet keyed, with double keying asked for.
    class EveryFormOnScreenTest : public testing::TestWithParam<FormCase> { };

    TEST_P(EveryFormOnScreenTest, StoresWhatKeyingTheSameSheetStores)
    {
        const FormCase& c = GetParam();
        const auto keyed = keyedSheetStores(c);
        ASSERT_TRUE(keyed);

        TestProgram t {"~099\nBLANK FORM\n"};
        KeyedForm f = openWith(t, c, "required");
        auto* letAnswer = dynamic_cast<CommandButton*>(f.form.find("cmdLetAnswer"));
        ASSERT_NE(letAnswer, nullptr);
        t.program.handle([&] { f.form.click(*letAnswer); });
        auto* view = dynamic_cast<RespondentView*>(t.program.activeForm());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->session().itemCount(), static_cast<std::size_t>(f.boxes.size()));
        for (char answer : c.sheet)
            t.program.handle([&] { view->typeKey(answer); });
        t.program.handle([&] { view->click(view->cmdFinish); });
        t.program.handle([&] { view->operatorReturns(); });
        ASSERT_EQ(t.program.activeForm(), &f.form);
        EXPECT_TRUE(f.keying.answeredOnScreen());
        t.program.handle([&] { f.form.click(f.print); });
        EXPECT_EQ(t.program.activeForm()->name(), c.next) << "no second keying";
        EXPECT_EQ(storedFiles(t), *keyed);
    }

    INSTANTIATE_TEST_SUITE_P(Forms, EveryFormOnScreenTest, testing::ValuesIn(responseForms()),
        [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tav::test
