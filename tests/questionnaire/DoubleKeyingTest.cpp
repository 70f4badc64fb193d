// Given the office's setting that sheets are keyed twice, a response form
// should store a sheet only once both keyings agree or its mismatches were
// keyed again from the paper; a sheet left half-way stores nothing.

#include "app/MainMenu.h"
#include "operational/OperationalEval.h"
#include "primary/EMSResponse.h"
#include "printform/ResponseButtons.h"
#include "questionnaire/Messages.h"
#include "support/Fakes.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tav::test {
namespace {

    const std::string Sheet = "3313252341433224444215115233433122242132";
    const std::string Stored
        = "\"123456789\",\"C3L2I3P2\",\"C\",3,\"I\",3,4,2,\"03-15-2002\",\"JOHN DOE\",\"CLERK\"\r\n";

    // The sheet with the answers at these items (from 0) keyed otherwise.
    std::string slipped(std::string answers, const std::vector<int>& items)
    {
        for (int item : items)
            answers[static_cast<std::size_t>(item)]
                = answers[static_cast<std::size_t>(item)] == '5' ? '1' : '5';
        return answers;
    }

    class DoubleKeyingTest : public testing::Test {
    protected:
        void start(const char* verification, bool primary = true)
        {
            t.files.files["win/Win.ini"] = std::string("[Tavolin]\r\nVerification=") + verification + "\r\n";
            t.toMainMenu();
            auto& menu = t.form<MainMenu>();
            (primary ? menu.cmdPrimaryEval : menu.cmdOperationalEval).click();
            t.program.collectGarbage();
        }
        EMSResponse& form() { return t.form<EMSResponse>(); }
        void key(const std::string& answers)
        {
            for (std::size_t i = 0; i < answers.size(); ++i)
                if (answers[i] != ' ')
                    t.type(form().answers.box(static_cast<int>(i)), answers.substr(i, 1));
        }
        void keySheet(const std::string& id = "123456789")
        {
            t.type(form().txtSSN, id);
            t.type(form().txtName1, "John Doe");
            t.type(form().txtJobTitle, "Clerk");
            key(Sheet);
        }
        void print() { form().cmdPrintReports.click(); }
        std::string marked()
        {
            std::string items;
            for (int item = 0; item < AnswerGrid::Items; ++item)
                if (form().answers.box(item).marked())
                    items += std::to_string(item + 1) + " ";
            return items;
        }
        bool secondKeying()
        {
            return form().caption() == "TAV  Primary Response Evaluation \x97 second keying";
        }
        std::string history() { return t.files.files["History"]; }
        bool said(const std::string& event) { return std::ranges::count(t.ui.events, event) > 0; }

        TestProgram t {"~099\nBLANK FORM\n"};
    };

    // Given a first keying, the print button should score nothing yet: the
    // answers go, the rest stays, and the second keying starts at item 1.
    TEST_F(DoubleKeyingTest, TheFirstKeyingAsksForTheSecond)
    {
        start("required");
        keySheet();
        print();
        EXPECT_TRUE(secondKeying());
        EXPECT_TRUE(form().keying.lblVerify.visible());
        EXPECT_EQ(form().keying.lblVerify.caption(), "Key the same sheet again to verify it.");
        EXPECT_EQ(form().focused(), &form().answers.box(0));
        EXPECT_EQ(form().answers.box(0).text(), "");
        EXPECT_EQ(form().txtName1.text(), "JOHN DOE");
        EXPECT_EQ(history(), "");
    }

    struct SlipCase {
        const char* name;
        std::vector<int> slips; // items (from 0) keyed otherwise the second time
        const char* marked;
        const char* message; // nullptr: none
    };

    class SecondKeyingTest : public DoubleKeyingTest, public testing::WithParamInterface<SlipCase> { };

    // Given the second keying with slips in it, the boxes that differ should
    // be marked and emptied, and once keyed from the paper the sheet stored
    // once, exactly as without verification.
    TEST_P(SecondKeyingTest, StoresOnceWhenTheKeyingsAgreeOrTheMismatchesAreKeyedAgain)
    {
        const SlipCase& c = GetParam();
        start("required");
        keySheet();
        print();
        key(slipped(Sheet, c.slips));
        print();
        const int slips = static_cast<int>(c.slips.size());
        if (slips > 0) {
            EXPECT_EQ(t.ui.messages.back(), c.message);
            EXPECT_EQ(marked(), c.marked);
            EXPECT_EQ(form().focused(), &form().answers.box(c.slips.front()));
            EXPECT_EQ(history(), "");
            // The third keying: only the marked boxes, from the paper; the
            // focus goes from one to the next, then to the print button.
            std::string paper(40, ' ');
            for (int item : c.slips)
                paper[static_cast<std::size_t>(item)] = Sheet[static_cast<std::size_t>(item)];
            for (int item : c.slips) {
                EXPECT_EQ(form().focused(), &form().answers.box(item));
                t.type(form().answers.box(item), paper.substr(static_cast<std::size_t>(item), 1));
            }
            EXPECT_EQ(form().focused(), &form().cmdPrintReports);
            // An earlier box keyed once more: every box is settled, so the
            // focus goes on to the print button, not back to a marked box.
            const int first = c.slips.front();
            form().answers.box(first).setText("");
            t.type(form().answers.box(first), paper.substr(static_cast<std::size_t>(first), 1));
            EXPECT_EQ(form().focused(), &form().cmdPrintReports);
            print();
        }
        EXPECT_EQ(history(), Stored);
        EXPECT_EQ(t.program.activeForm()->name(), "PrintBasicReports");
        EXPECT_TRUE(said("status Sheet verified: " + std::to_string(slips)
            + (slips == 1 ? " answer differed" : " answers differed") + " from the first keying."));
    }

    INSTANTIATE_TEST_SUITE_P(Slips, SecondKeyingTest,
        testing::Values(SlipCase {"None", {}, "", nullptr},
            SlipCase {
                "One", {6}, "7 ", "1 answer differs from the first keying. Check it against the sheet."},
            SlipCase {"Three", {0, 6, 30}, "1 7 31 ",
                "3 answers differ from the first keying. Check them against the sheet."}),
        [](const auto& info) { return std::string(info.param.name); });

    // Given Main Menu during the second keying, both keyings should go and
    // nothing be stored; the form comes back as a new sheet.
    TEST_F(DoubleKeyingTest, MainMenuMidwayStoresNothing)
    {
        start("required");
        keySheet();
        print();
        key(Sheet.substr(0, 10));
        form().cmdExit.click();
        EXPECT_EQ(t.ui.messages.back(), KeyingsDiscarded);
        EXPECT_EQ(t.program.activeForm()->name(), "MainMenu");
        EXPECT_EQ(history(), "");
    }

    // Given a sheet that is refused, the refusals that need no second look
    // come before the second keying, the tampering test after it.
    TEST_F(DoubleKeyingTest, RefusalsComeBeforeTheSecondKeyingAndTamperingAfterIt)
    {
        start("required");
        t.type(form().txtSSN, "1234");
        key(Sheet);
        print();
        EXPECT_FALSE(secondKeying()) << "a short identifier is refused first";
        EXPECT_TRUE(said(std::string("message ") + messages::ShortIdentifierOnPrint));

        t.type(form().txtSSN, "56789");
        form().answers.box(39).setText("");
        print();
        EXPECT_FALSE(secondKeying()) << "an empty box is refused first";

        form().answers.clear();
        key(std::string(40, '3'));
        print();
        EXPECT_TRUE(secondKeying()) << "tampering is for the settled sheet to show";
        key(std::string(40, '3'));
        print();
        EXPECT_EQ(
            t.ui.messages.back(), "Detect strong possibility of response tampering.  Invalidating report.");
        EXPECT_EQ(t.program.activeForm()->name(), "MainMenu");
        EXPECT_EQ(history(), "");
    }

    // Given Optional, the tick box chooses per sheet: clear, the form works
    // as without verification.
    TEST_F(DoubleKeyingTest, OptionalUntickedWorksAsWithout)
    {
        start("optional");
        EXPECT_TRUE(form().keying.chkVerify.visible());
        EXPECT_FALSE(form().keying.chkVerify.checked());
        keySheet();
        print();
        EXPECT_EQ(history(), Stored);
        EXPECT_FALSE(said("status Sheet verified: 0 answers differed from the first keying."));
    }

    TEST_F(DoubleKeyingTest, OptionalTickedAsksForTheSecondKeying)
    {
        start("optional");
        form().keying.chkVerify.click();
        keySheet();
        print();
        EXPECT_TRUE(secondKeying());
        EXPECT_EQ(history(), "");
    }

    // Given another questionnaire, the same keying applies through the
    // shared answer boxes: a slip is marked, keyed again, and the sheet taken.
    TEST_F(DoubleKeyingTest, TheOperationalQuestionnaireIsVerifiedTheSameWay)
    {
        start("required", false);
        auto& f = t.form<OperationalEval>();
        f.optJob.click();
        t.type(f.txtName1, "Clerk");
        const std::string first = "1234512345";
        auto keyAll = [&](const std::string& answers) {
            for (int item = 0; item < f.answers.size(); ++item)
                t.type(f.answers.box(item), answers.substr(static_cast<std::size_t>(item), 1));
        };
        keyAll(first);
        f.cmdPrintReports.click();
        EXPECT_EQ(f.answers.box(0).text(), "");
        keyAll("1234512355");
        f.cmdPrintReports.click();
        EXPECT_TRUE(f.answers.box(8).marked());
        EXPECT_EQ(
            t.ui.messages.back(), "1 answer differs from the first keying. Check it against the sheet.");
        t.type(f.answers.box(8), "4");
        f.cmdPrintReports.click();
        EXPECT_EQ(t.program.activeForm()->name(), "PrintOperational");
        EXPECT_TRUE(said("status Sheet verified: 1 answer differed from the first keying."));
    }

} // namespace
} // namespace tav::test
