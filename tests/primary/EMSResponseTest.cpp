/*
 * Drives the primary evaluation form through the test program: each test opens it from the main
 * menu, types an identifier, a name, a job and forty one-digit answers, and presses print. The
 * expectations then read back what was stored in History and History.tmp, the messages shown, the
 * beeps, the focus and which form is active. Further tests point the history at a shared folder
 * through the settings, or make chosen files fail to write, to show that a failed store leaves the
 * form and its answers in place for a retry.
 */
#include "primary/EMSResponse.h"
#include "app/MainMenu.h"
#include "primary/PrintBasicReports.h"
#include "support/Fakes.h"
#include "support/Records.h"

#include <gtest/gtest.h>

namespace tav::test {
namespace {

    // Forty digits, one per answer box; the resulting profile is the "C3L2I3P2" line the print
    // tests expect.
    std::string exampleAnswers()
    {
        // Item order P1 S1 E1 L1 G1 C1 U1 P2 I1 G2 C2 P3 L2 E2 S2 P4 C3 L3 I2 G3 E3 I3 G4 U2 C4 E4 P5 S3 C5
        // U3 I4 U4 L4 S4 U5 I5 G5 E5 L5 S5, from C 5,4,4,5,4; G 2,1,2,1,2; L 3,3,4,2,3; S 3,2,3,2,2; E
        // 1,2,1,2,1; I 4,4,5,3,4; P 3,3,3,4,3; U 2,1,3,1,2.
        return "3313252341433224444215115233433122242132";
    }

    class EMSResponseTest : public testing::Test {
    protected:
        void SetUp() override
        {
            t.toMainMenu();
            t.form<MainMenu>().cmdPrimaryEval.click();
            t.program.collectGarbage();
        }
        EMSResponse& form() { return t.form<EMSResponse>(); }
        // Answer boxes are filled one character each, in box order, so every box advances focus as
        // an operator's typing would.
        void typeAnswers(const std::string& answers)
        {
            for (std::size_t i = 0; i < answers.size(); ++i)
                t.type(form().answers.box(static_cast<int>(i)), answers.substr(i, 1));
        }
        // The identifier is typed first because a complete one looks the person up and may change
        // where focus goes.
        void fillSheet(const std::string& id = "123456789")
        {
            t.type(form().txtSSN, id);
            t.type(form().txtName1, "John Doe");
            t.type(form().txtJobTitle, "Clerk");
            typeAnswers(exampleAnswers());
        }
        std::string history() { return t.files.files["History"]; }

        // Each test gets a fresh program whose files and interface are what the expectations
        // inspect.
        TestProgram t {"~099\nBLANK FORM\n"};
    };

    TEST_F(EMSResponseTest, ScoresStoresAndOpensThePrintForm)
    {
        fillSheet();
        // Filling the last answer box moves focus to the print button.
        EXPECT_EQ(form().focused(), &form().cmdPrintReports);
        form().cmdPrintReports.click();
        // 03-15-2002 is the date the test program gives as today; stored text such as the name and
        // job is upper case.
        EXPECT_EQ(history(),
            "\"123456789\",\"C3L2I3P2\",\"C\",3,\"I\",3,4,2,\"03-15-2002\",\"JOHN DOE\",\"CLERK\"\r\n");
        // The working record holds the same profile in its own field order, with both letters
        // ahead of the four numbers.
        EXPECT_EQ(t.files.files["History.tmp"],
            "\"JOHN DOE\",\"123456789\",\"C3L2I3P2\",\"CLERK\",\"C\",\"I\",3,3,4,2\r\n");
        EXPECT_EQ(t.program.activeForm()->name(), "PrintBasicReports");
        // Once the print form opens, the response form is gone, not merely hidden.
        EXPECT_EQ(t.program.findForm("EMSResponse"), nullptr);
    }

    TEST_F(EMSResponseTest, AnswerBoxesKeepOneToFiveAndAdvance)
    {
        auto& f = form();
        t.type(f.txtSSN, "123456789");
        // A digit outside 1 to 5 is refused with a beep and focus stays put; a valid one moves
        // focus on to the next box.
        t.type(f.answers.box(0), "7");
        EXPECT_EQ(f.answers.box(0).text(), "");
        EXPECT_EQ(f.focused(), &f.answers.box(0));
        EXPECT_EQ(t.ui.beeps(), 1);
        t.type(f.answers.box(0), "5");
        EXPECT_EQ(f.focused(), &f.answers.box(1));
        f.answers.box(1).setText("3");
        f.answers.box(1).backspace();
        // Backspace in an answer box also beeps, making the second beep.
        EXPECT_EQ(t.ui.beeps(), 2);
        // The fortieth box, box 39, hands focus to the print button rather than to another box.
        t.type(f.answers.box(39), "4");
        EXPECT_EQ(f.focused(), &f.cmdPrintReports);
    }

    TEST_F(EMSResponseTest, IdentifierUpperCasedQuotesRefusedNamesUpperCasedOnItemOne)
    {
        auto& f = form();
        t.type(f.txtSSN, "ab\"1234567");
        // Ten characters are typed and the quote is dropped, leaving nine, upper cased as they
        // arrive.
        EXPECT_EQ(f.txtSSN.text(), "AB1234567");
        t.type(f.txtName1, "Jo \"Doe\"");
        EXPECT_EQ(f.txtName1.text(), "Jo Doe");
        // Three quotes were refused in all, one in the identifier and two in the name, one beep
        // each.
        EXPECT_EQ(t.ui.beeps(), 3);
        f.setFocus(f.answers.box(0));
        // The name is upper cased only when focus reaches the first answer box.
        EXPECT_EQ(f.txtName1.text(), "JO DOE");
    }

    TEST_F(EMSResponseTest, ShortIdentifierCheckedOnEnteringTheName)
    {
        auto& f = form();
        t.type(f.txtSSN, "12345678");
        // Only entering the name box runs the length check, so moving to an answer box shows no
        // message.
        f.setFocus(f.answers.box(5)); // clicking an answer box checks nothing
        EXPECT_TRUE(t.ui.messages.empty());
        f.setFocus(f.txtName1);
        ASSERT_EQ(t.ui.messages.size(), 1u);
        EXPECT_EQ(t.ui.messages[0],
            "SSN/ID must be 9 characters in length.  If your ID code is not 9 characters in "
            "length, please add 0's to the end of your number.");
        // After the message, focus returns to the identifier box for correction.
        EXPECT_EQ(f.focused(), &f.txtSSN);
    }

    TEST_F(EMSResponseTest, ShortIdentifierOnPrintKeepsTheNewAnswers)
    {
        // Given a sheet with an eight-character identifier (the name is set without
        // entering the box, which would check the length at once) ...
        t.type(form().txtSSN, "12345678");
        // setText fills a box without entering it.
        form().txtName1.setText("JOHN DOE");
        form().txtJobTitle.setText("CLERK");
        typeAnswers(exampleAnswers());
        form().cmdPrintReports.click();
        ASSERT_EQ(t.ui.messages.size(), 1u);
        // This message comes from the print button's own check, which differs in wording from the
        // name-box message.
        EXPECT_EQ(t.ui.messages[0].substr(0, 40), "SSN/ID must be 9 characters  in length. ");
        EXPECT_EQ(form().focused(), &form().txtSSN);
        // NewAnswers stays 1, so the typed answers remain the ones to score.
        EXPECT_EQ(form().NewAnswers, 1);
        // Corrected, the same answers are scored, not an old evaluation reprinted.
        t.type(form().txtSSN, "9");
        form().cmdPrintReports.click();
        EXPECT_EQ(history().substr(0, 23), "\"123456789\",\"C3L2I3P2\",");
    }

    TEST_F(EMSResponseTest, EmptyAnswerRefusedBeforeTheLengthTest)
    {
        t.type(form().txtSSN, "1234");
        // With only 39 answers and a four-character identifier, the missing-answer message appears
        // rather than the length one, showing that check runs first.
        typeAnswers(exampleAnswers().substr(0, 39));
        form().cmdPrintReports.click();
        EXPECT_EQ(t.ui.messages.back(), "All data MUST be entered before printing report.");
        EXPECT_EQ(form().focused(), &form().txtSSN);
        EXPECT_EQ(history(), "");
    }

    TEST_F(EMSResponseTest, TamperingGoesToTheMainMenuAndStoresNothing)
    {
        t.type(form().txtSSN, "123456789");
        // Forty identical answers are taken as tampering; the form closes to the main menu and
        // History is never created.
        typeAnswers(std::string(40, '3'));
        form().cmdPrintReports.click();
        EXPECT_EQ(
            t.ui.messages.back(), "Detect strong possibility of response tampering.  Invalidating report.");
        EXPECT_EQ(t.program.activeForm()->name(), "MainMenu");
        EXPECT_EQ(t.files.files.count("History"), 0u);
    }

    TEST_F(EMSResponseTest, KnownIdentifierIsRecognisedAndReprintedWithTodaysDate)
    {
        t.files.files["History"] = historyOf({
            {.name = "OLD NAME",
                .date = "01-01-2001",
                .job = "OLD JOB",
                .profile = {"G1L1E1P1", "L", 1, "G", 1, 2, 1}},
            {.date = "02-02-2002"},
        });
        // Typing a known identifier fills the name and job from its stored evaluation and puts
        // focus on print.
        t.type(form().txtSSN, "123456789");
        // The name comes from the later record, not from the one holding "OLD NAME".
        EXPECT_EQ(form().txtName1.text(), "JOHN DOE");
        EXPECT_EQ(form().txtJobTitle.text(), "CLERK");
        EXPECT_EQ(t.ui.messages.back(),
            "ID# already exists in history file.  To use current data, click PRINT REPORT. To enter new "
            "data, "
            "click on first data item.  Whichever, please press ENTER now to continue.");
        EXPECT_EQ(form().focused(), &form().cmdPrintReports);
        form().cmdPrintReports.click();
        const std::string copy
            = "\"123456789\",\"C3L2I3P2\",\"C\",3,\"I\",3,4,2,\"03-15-2002\",\"JOHN DOE\",\"CLERK\"\r\n";
        // A reprint appends a copy of the found evaluation to History rather than replacing
        // anything, so only the tail is compared.
        ASSERT_GT(history().size(), copy.size());
        // The copy carries today's date, not the stored date "02-02-2002".
        EXPECT_EQ(history().substr(history().size() - copy.size()), copy);
        EXPECT_EQ(t.program.activeForm()->name(), "PrintBasicReports");
    }

    TEST_F(EMSResponseTest, ReprintOfAnUnknownIdentifier)
    {
        t.type(form().txtSSN, "555555555");
        // An unknown identifier sends focus to the name box for new data.
        EXPECT_EQ(form().focused(), &form().txtName1);
        // Printing with no answers is refused and reported as not found in History, and nothing is
        // written.
        form().cmdPrintReports.click();
        EXPECT_EQ(t.ui.messages.back(),
            "Item not found in History file.  All data MUST be entered before printing report.");
        EXPECT_EQ(form().focused(), &form().txtSSN);
        EXPECT_EQ(t.files.files.count("History"), 0u);
    }

    TEST_F(EMSResponseTest, HistoryThatCannotBeWrittenKeepsTheForm)
    {
        // Writes to History now fail in the fake files.
        t.files.failing = {"History"};
        fillSheet();
        form().cmdPrintReports.click();
        EXPECT_NE(t.ui.messages.back().find("History could not be written"), std::string::npos);
        // The form stays open with the answers intact so the operator can retry.
        EXPECT_EQ(t.program.activeForm()->name(), "EMSResponse");
        EXPECT_EQ(form().answers.box(39).text(), "2");
        // A failed History write also leaves no working record behind.
        EXPECT_EQ(t.files.files.count("History.tmp"), 0u);

        // Once the disk takes writes again, the retry scores the answers on the form.
        t.files.failing.clear();
        t.ui.messages.clear();
        form().cmdPrintReports.click();
        // The retry scores the answers still on the form, and no message is shown.
        EXPECT_TRUE(t.ui.messages.empty());
        EXPECT_EQ(history(),
            "\"123456789\",\"C3L2I3P2\",\"C\",3,\"I\",3,4,2,\"03-15-2002\",\"JOHN DOE\",\"CLERK\"\r\n");
        EXPECT_EQ(t.program.activeForm()->name(), "PrintBasicReports");
    }

    // Given Win.ini naming a shared history folder, we should find people
    // there and store there, never beside the seat's working files; when the
    // folder cannot be written, the message names its file.
    TEST_F(EMSResponseTest, HistoryInASharedFolder)
    {
        // Settings are copied, changed and set back; "office/" becomes the prefix of the History
        // path.
        Settings shared = t.program.settings();
        shared.history = "office/";
        t.program.setSettings(shared);
        const std::string known
            = Evaluation {.id = "987654321", .name = "JANE ROE", .date = "02-02-2002"}.line();
        t.files.files["office/History"] = known;
        t.type(form().txtSSN, "987654321");
        EXPECT_EQ(form().txtName1.text(), "JANE ROE");

        // Cleared first, since typing appends to the identifier already there.
        form().txtSSN.setText("");
        t.files.failing = {"office/History"};
        fillSheet();
        form().cmdPrintReports.click();
        EXPECT_NE(
            t.ui.messages.back().find("The file office/History could not be written"), std::string::npos);
        EXPECT_EQ(t.program.activeForm()->name(), "EMSResponse");

        t.files.failing.clear();
        form().cmdPrintReports.click();
        EXPECT_EQ(t.files.files["office/History"],
            known
                + "\"123456789\",\"C3L2I3P2\",\"C\",3,\"I\",3,4,2,\"03-15-2002\",\"JOHN DOE\",\"CLERK\"\r\n");
        // History is stored only in the shared folder, while the working record History.tmp stays
        // beside the working files.
        EXPECT_EQ(t.files.files.count("History"), 0u);
        EXPECT_EQ(t.files.files.count("History.tmp"), 1u);
    }

    // Given Win.ini naming a folder that holds neither histories nor their
    // mark (a drive not mounted), we should say so on the lookup and on the
    // print button, never take the person for a new one, and write nothing.
    TEST_F(EMSResponseTest, AnEmptyUnmarkedSharedFolderIsNoHistory)
    {
        Settings shared = t.program.settings();
        shared.history = "/mnt/office";
        t.program.setSettings(shared);
        t.type(form().txtSSN, "987654321");
        ASSERT_FALSE(t.ui.messages.empty());
        EXPECT_NE(t.ui.messages.back().find("/mnt/office is not a history folder (is the drive mounted?)"),
            std::string::npos)
            << t.ui.messages.back();
        form().txtSSN.setText("");
        fillSheet();
        form().cmdPrintReports.click();
        EXPECT_NE(t.ui.messages.back().find("not a history folder"), std::string::npos)
            << t.ui.messages.back();
        EXPECT_NE(t.ui.messages.back().find("Nothing was stored."), std::string::npos)
            << t.ui.messages.back();
        EXPECT_EQ(t.program.activeForm()->name(), "EMSResponse");
        // No file, read or written, may appear under the unmarked folder.
        for (const auto& [path, content] : t.files.files)
            EXPECT_FALSE(path.starts_with("/mnt/office")) << path;
    }

    TEST_F(EMSResponseTest, WorkingRecordThatCannotBeWrittenStoresNothing)
    {
        // Given a History.tmp that cannot be written, "Nothing was stored" must
        // hold: History gains no record, however often the operator retries.
        t.files.files["History"] = "";
        t.files.failing = {"History.tmp"};
        fillSheet();
        // Two attempts show that retrying never lets a record slip into History.
        for (int attempt = 0; attempt < 2; ++attempt) {
            form().cmdPrintReports.click();
            EXPECT_NE(t.ui.messages.back().find("Nothing was stored"), std::string::npos);
            EXPECT_EQ(history(), "");
            EXPECT_EQ(t.program.activeForm()->name(), "EMSResponse");
            // NewAnswers stays 1, so the next click scores the answers again.
            EXPECT_EQ(form().NewAnswers, 1);
        }
    }

    TEST_F(EMSResponseTest, ActivationDeletesTheWorkingRecord)
    {
        t.files.files["History.tmp"] = "stale";
        // Leaving and reopening the form re-runs its activation.
        t.form<EMSResponse>().cmdExit.click();
        t.form<MainMenu>().cmdPrimaryEval.click();
        EXPECT_EQ(t.files.files.count("History.tmp"), 0u);
        // Activation also resets NewAnswers to 0 along with deleting the stale working record.
        EXPECT_EQ(form().NewAnswers, 0);
    }

} // namespace
} // namespace tav::test
