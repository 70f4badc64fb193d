// Given the office's setting that sheets are keyed twice, a response form
// should store a sheet only once both keyings agree or its mismatches were
// keyed again from the paper; a sheet left half-way stores nothing.

#include "app/MainMenu.h"
#include "expanded/ExpandedEval.h"
#include "jobmatch/JobMatch.h"
#include "jobmatch/JobProfile.h"
#include "operational/OperationalEval.h"
#include "operational/OperationalRecord.h"
#include "primary/EMSResponse.h"
#include "printform/ResponseButtons.h"
#include "questionnaire/Messages.h"
#include "stress/StressReport.h"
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
        const char* verified; // the status line once stored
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
        EXPECT_TRUE(said(std::string("status ") + c.verified));
    }

    INSTANTIATE_TEST_SUITE_P(Slips, SecondKeyingTest,
        testing::Values(
            SlipCase {"None", {}, "", nullptr, "Sheet verified: 0 answers differed from the first keying."},
            SlipCase {"One", {6}, "7 ", "1 answer differs from the first keying. Check it against the sheet.",
                "Sheet verified: 1 answer differed from the first keying."},
            SlipCase {"Three", {0, 6, 30}, "1 7 31 ",
                "3 answers differ from the first keying. Check them against the sheet.",
                "Sheet verified: 3 answers differed from the first keying."}),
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

    class EveryFormTest : public DoubleKeyingTest, public testing::WithParamInterface<FormCase> {
    protected:
        KeyedForm open()
        {
            t.files.files["win/Win.ini"] = "[Tavolin]\r\nVerification=required\r\n";
            t.files.files["History"] = Evaluation {.date = "03-14-2002"}.line();
            t.toMainMenu();
            return GetParam().open(t);
        }
        // Keys the answers a sheet holds, leaving its blanks empty.
        void keyAll(KeyedForm& f, const std::string& answers)
        {
            for (int item = 0; item < f.boxes.size(); ++item)
                if (answers[static_cast<std::size_t>(item)] != ' ')
                    t.type(f.boxes.box(item), answers.substr(static_cast<std::size_t>(item), 1));
        }
        // A mouse click on the print button, as the front ends report it.
        void press(KeyedForm& f)
        {
            t.program.handle([&] { f.form.click(f.print); });
        }
        void backspace(Form& form, TextBox& box)
        {
            t.program.handle([&] {
                form.setFocus(box);
                form.pressKey(SpecialKey::Backspace);
            });
        }
        // Each heading box's lock, then whether each choice is disabled.
        std::vector<bool> locks(const KeyedForm& f)
        {
            std::vector<bool> locked;
            for (const TextBox* box : f.heading)
                locked.push_back(box->locked());
            for (const Control* choice : f.choices)
                locked.push_back(!choice->enabled());
            return locked;
        }
    };

    // Given a third keying that leaves a marked box empty, every form should
    // refuse the sheet alike: a beep, the focus on that box, the instruction
    // line as it stands, and nothing stored; keyed, the sheet is taken.
    // Neither keying before it stores anything or leaves the form.
    TEST_P(EveryFormTest, AMarkedBoxLeftEmptyIsRefusedUntilKeyed)
    {
        const FormCase& c = GetParam();
        KeyedForm f = open();
        const auto unkeyed = storedFiles(t);
        keyAll(f, c.sheet);
        press(f);
        EXPECT_EQ(storedFiles(t), unkeyed) << "first keying";
        ASSERT_EQ(t.program.activeForm(), &f.form) << "first keying";
        keyAll(f, slipped(c.sheet, {3, 6}));
        press(f);
        EXPECT_EQ(storedFiles(t), unkeyed) << "second keying";
        ASSERT_EQ(t.program.activeForm(), &f.form) << "second keying";
        ASSERT_TRUE(f.boxes.box(3).marked() && f.boxes.box(6).marked());
        t.type(f.boxes.box(3), c.sheet.substr(3, 1));
        const auto files = t.files.files;
        const std::size_t messages = t.ui.messages.size();
        const int beeps = t.ui.beeps();
        press(f);
        EXPECT_EQ(t.files.files, files);
        EXPECT_EQ(t.ui.messages.size(), messages);
        EXPECT_EQ(t.ui.beeps(), beeps + 1);
        ASSERT_EQ(t.program.activeForm(), &f.form);
        EXPECT_EQ(f.form.focused(), &f.boxes.box(6));
        EXPECT_EQ(f.keying.lblVerify.caption(),
            std::string("Key the answers framed in red again from the sheet.")
                + (c.blankItem >= 0 ? "  A space keys one it leaves blank." : ""));
        EXPECT_FALSE(f.keying.settled()) << "the keying itself holds the sheet back";

        t.type(f.boxes.box(6), c.sheet.substr(6, 1));
        press(f);
        EXPECT_EQ(t.program.activeForm()->name(), c.next);
        EXPECT_TRUE(said("status Sheet verified: 2 answers differed from the first keying."));
    }

    // Given a third keying, the boxes both keyings agreed on should be
    // read-only: keys there change nothing, and the sheet stored is the
    // paper's, byte for byte what one keying of it stores.
    TEST_P(EveryFormTest, OnlyTheBoxesThatDifferedAreKeyedAgain)
    {
        const FormCase& c = GetParam();
        KeyedForm f = open();
        keyAll(f, c.sheet);
        press(f);
        keyAll(f, slipped(c.sheet, {3, 6}));
        press(f);
        for (int agreed : {0, 1, 8}) {
            TextBox& box = f.boxes.box(agreed);
            backspace(f.form, box);
            t.type(box, box.text() == "5" ? "1" : "5");
            EXPECT_EQ(box.text(), c.sheet.substr(static_cast<std::size_t>(agreed), 1)) << agreed;
        }
        for (int item : {3, 6})
            t.type(f.boxes.box(item), c.sheet.substr(static_cast<std::size_t>(item), 1));
        press(f);
        ASSERT_EQ(t.program.activeForm()->name(), c.next);
        EXPECT_TRUE(said("status Sheet verified: 2 answers differed from the first keying."));
        EXPECT_EQ(storedFiles(t), keyedSheetStores(c));
    }

    // Given a blank on the paper that one keying slipped on, a space in the
    // marked box should settle it as blank where the form takes a blank, and
    // the sheet be stored exactly as one keying of the paper stores it;
    // where the form needs every answer, the space is refused with a beep and
    // the box still waits.
    TEST_P(EveryFormTest, ABlankOnPaperIsSettledAsBlankWhereTheFormTakesOne)
    {
        const FormCase& c = GetParam();
        const bool blanks = c.blankItem >= 0;
        const int blank = blanks ? c.blankItem : 6;
        std::string paper = c.sheet;
        if (blanks)
            paper[static_cast<std::size_t>(blank)] = ' ';
        KeyedForm f = open();
        keyAll(f, paper);
        press(f);
        keyAll(f, slipped(c.sheet, {3, blank}));
        press(f);
        ASSERT_TRUE(f.boxes.box(blank).marked());
        t.type(f.boxes.box(3), c.sheet.substr(3, 1));
        EXPECT_EQ(f.form.focused(), &f.boxes.box(blank));
        const int beeps = t.ui.beeps();
        t.type(f.boxes.box(blank), " ");
        EXPECT_EQ(f.boxes.box(blank).text(), "");
        if (!blanks) {
            EXPECT_EQ(t.ui.beeps(), beeps + 1);
            EXPECT_EQ(f.form.focused(), &f.boxes.box(blank));
            const auto files = t.files.files;
            press(f);
            EXPECT_EQ(t.files.files, files);
            EXPECT_EQ(t.program.activeForm(), &f.form);
            return;
        }
        EXPECT_EQ(t.ui.beeps(), beeps);
        EXPECT_EQ(f.form.focused(), &f.print);
        press(f);
        ASSERT_EQ(t.program.activeForm()->name(), c.next);
        EXPECT_TRUE(said("status Sheet verified: 2 answers differed from the first keying."));
        EXPECT_EQ(storedFiles(t), keyedSheetStores(c, paper));
    }

    // Given a second keying under way, the identifier, name and job title
    // should be read-only, so the sheet stays with whom it was first keyed
    // for; once it settles (here the store then fails and the form stays)
    // each box is as it was, a name box that is always locked too.
    TEST_P(EveryFormTest, TheHeadingIsReadOnlyUntilTheSheetSettles)
    {
        const FormCase& c = GetParam();
        KeyedForm f = open();
        const std::vector<bool> atRest = locks(f);
        const std::vector<bool> allLocked(f.heading.size() + f.choices.size(), true);
        TextBox& first = *f.heading.front();
        keyAll(f, c.sheet);
        press(f);
        const std::string keyed = first.text();
        EXPECT_EQ(locks(f), allLocked) << "second keying";
        backspace(f.form, first);
        EXPECT_EQ(first.text(), keyed);
        keyAll(f, slipped(c.sheet, {6}));
        press(f);
        EXPECT_EQ(locks(f), allLocked) << "third keying";

        t.files.failing.push_back(c.written);
        t.type(f.boxes.box(6), c.sheet.substr(6, 1));
        press(f);
        ASSERT_EQ(t.program.activeForm(), &f.form);
        EXPECT_EQ(locks(f), atRest);
        EXPECT_FALSE(f.boxes.box(0).locked()) << "the answers agreed on are free again";
        backspace(f.form, first);
        EXPECT_EQ(first.text(), keyed.substr(0, keyed.size() - 1));
    }

    INSTANTIATE_TEST_SUITE_P(Forms, EveryFormTest, testing::ValuesIn(responseForms()),
        [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tav::test
