// Given a person invited from a response form who answered through the
// link, the main menu should count the answers received, the list open them
// in their form with "Answered on screen", and the print button store what
// keying the same sheet stores, the invitation then gone; discarded answers
// go unscored.

#include "app/AnswersReceived.h"
#include "printform/InvitationView.h"
#include "support/Records.h"
#include "support/ResponseForms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace tav::test {
namespace {

    // Each character is one answer, taken as its distance from '0', so "312" gives {3, 1, 2};
    // nothing checks that the characters are digits.
    std::vector<int> answersOf(const std::string& sheet)
    {
        std::vector<int> answers;
        for (char digit : sheet)
            answers.push_back(digit - '0');
        return answers;
    }

    class AnswersReceivedTest : public testing::TestWithParam<FormCase> {
    protected:
        // Invites the person the form is filled for, and answers the link.
        static void inviteAndAnswer(TestProgram& t, KeyedForm& f, const std::string& sheet)
        {
            auto* invite = dynamic_cast<CommandButton*>(f.form.find("cmdInvite"));
            ASSERT_NE(invite, nullptr);
            t.program.handle([&] { f.form.click(*invite); });
            auto& view = t.form<InvitationView>();
            t.program.handle([&] { view.click(view.cmdClose); });
            FolderInvitationStore store {t.files, ""};
            std::string key;
            // The invitation is kept under Invitations/, and the rest of its path is the key the
            // answers are received for; if there are several, the last one listed wins.
            for (const auto& [path, content] : t.files.files)
                if (path.starts_with("Invitations/"))
                    key = path.substr(std::string("Invitations/").size());
            // refused starts true so that the test shows receive clearing it.
            bool refused = true;
            ASSERT_TRUE(store.receive(key, {"2002-03-16 08:30:00", answersOf(sheet)}, refused));
            ASSERT_FALSE(refused);
            // Leaving the form returns to the main menu, which openList expects.
            t.program.handle([&] { f.form.click(*dynamic_cast<CommandButton*>(f.form.find("cmdExit"))); });
        }
        static bool invitationsLeft(TestProgram& t)
        {
            return std::ranges::any_of(
                t.files.files, [](const auto& file) { return file.first.starts_with("Invitations/"); });
        }
        static AnswersReceived& openList(TestProgram& t)
        {
            auto& menu = t.form<MainMenu>();
            EXPECT_TRUE(menu.cmdReceived.visible());
            // One pending answer shows as a count in the caption.
            EXPECT_EQ(menu.cmdReceived.caption(), "1 answer &received");
            t.program.handle([&] { menu.click(menu.cmdReceived); });
            return t.form<AnswersReceived>();
        }
    };

    TEST_P(AnswersReceivedTest, OpensInItsFormAndStoresWhatKeyingStores)
    {
        const FormCase& c = GetParam();
        // What keying the same sheet stores, the reference that the answered route must match.
        const auto keyed = keyedSheetStores(c);
        ASSERT_TRUE(keyed);

        TestProgram t {"~099\nBLANK FORM\n"};
        KeyedForm f = openWith(t, c, "required");
        const std::string formName = f.form.name();
        const std::string printName = f.print.name();
        std::vector<std::pair<std::string, std::string>> heading;
        // As the forms keep names and titles: in capitals.
        for (const TextBox* box : f.heading) {
            std::string text = box->text();
            std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::toupper(c); });
            heading.emplace_back(box->name(), text);
        }
        inviteAndAnswer(t, f, c.sheet);
        AnswersReceived& list = openList(t);
        ASSERT_EQ(list.tblReceived.rowCount(), 1U);
        // The received time is shown to the minute, with the seconds dropped.
        EXPECT_EQ(list.tblReceived.cell(0, 0), "2002-03-16 08:30");
        EXPECT_EQ(list.tblReceived.cell(0, 1), c.name);
        t.program.handle([&] { list.click(list.cmdOpen); });

        Form& form = *t.program.activeForm();
        // The answers reopen in the same form with the heading fields refilled, and the status
        // line says where they came from.
        ASSERT_EQ(form.name(), formName);
        for (const auto& [name, text] : heading)
            EXPECT_EQ(dynamic_cast<TextBox&>(*form.find(name)).text(), text) << name;
        EXPECT_EQ(t.ui.events.back(), "status Answered on screen");
        t.program.handle([&] { form.click(dynamic_cast<CommandButton&>(*form.find(printName))); });
        // Printing moves straight on to the case's next form, with nothing keyed by hand.
        EXPECT_EQ(t.program.activeForm()->name(), c.next) << "no second keying";
        EXPECT_EQ(storedFiles(t), *keyed);
        // The history keeps primary and expanded answers; the others' stay
        // received until their report is printed.
        if (c.name != std::string("Primary") && c.name != std::string("Expanded")) {
            Form& printForm = *t.program.activeForm();
            auto& print = dynamic_cast<CommandButton&>(*printForm.find("cmdPrintReports"));
            // A failed print job must keep the received answers; only the retry that prints
            // removes them, and both attempts name a job.
            t.printer.failsJobs = true;
            t.program.handle([&] { printForm.click(print); });
            EXPECT_TRUE(invitationsLeft(t)) << "a report that did not print keeps nothing";
            t.printer.failsJobs = false;
            t.program.handle([&] { printForm.click(print); });
            EXPECT_EQ(t.printer.jobNames.size(), 2U);
        }
        // By this point every case has stored its answers, and no invitation file is left.
        EXPECT_FALSE(invitationsLeft(t));

        t.toMainMenu();
        // With nothing left, the menu hides its button.
        EXPECT_FALSE(t.form<MainMenu>().cmdReceived.visible());
    }

    // Discarded answers are gone unscored, after the question; cancelled,
    // they stay.
    TEST_P(AnswersReceivedTest, DiscardedAnswersAreGoneUnscored)
    {
        TestProgram t {"~099\nBLANK FORM\n"};
        KeyedForm f = openWith(t, GetParam(), "off");
        inviteAndAnswer(t, f, GetParam().sheet);
        const auto before = storedFiles(t);
        AnswersReceived& list = openList(t);
        // No choice answer is queued, so the question is cancelled and the row stays.
        t.program.handle([&] { list.click(list.cmdDiscard); });
        EXPECT_EQ(list.tblReceived.rowCount(), 1U) << "cancelled";
        // Choice 0 confirms the discard.
        t.ui.choiceAnswers = {0};
        t.program.handle([&] { list.click(list.cmdDiscard); });
        EXPECT_EQ(list.tblReceived.rowCount(), 0U);
        EXPECT_FALSE(list.cmdOpen.enabled());
        EXPECT_EQ(list.lblReceived.caption(),
            "No answers received.  Answers come here once a person invited to answer finishes.");
        // storedFiles(t) is unchanged, so nothing was scored or stored for the discarded answers.
        EXPECT_EQ(storedFiles(t), before);
        EXPECT_FALSE(invitationsLeft(t));
    }

    // Each response form runs both tests, named by its case name.
    INSTANTIATE_TEST_SUITE_P(Forms, AnswersReceivedTest, testing::ValuesIn(responseForms()),
        [](const auto& info) { return std::string(info.param.name); });

    // Answers that cannot be read are counted and named, not hidden; a store
    // that cannot be read says why.
    TEST(AnswersReceivedListTest, SaysWhatCannotBeRead)
    {
        TestProgram t {"~099\nBLANK FORM\n"};
        // A 64-character key with an invitation file and an answers file that the list cannot
        // read.
        const std::string key(64, 'a');
        t.files.files["Invitations/" + key] = "form=primary\n";
        t.files.files["Invitations/" + key + ".answers"] = "answers=1,2\n";
        t.toMainMenu();
        auto& menu = t.form<MainMenu>();
        // The menu counts the unreadable answers as received, while the list shows no row and
        // explains the gap in its caption.
        EXPECT_EQ(menu.cmdReceived.caption(), "1 answer &received");
        t.program.handle([&] { menu.click(menu.cmdReceived); });
        auto& list = t.form<AnswersReceived>();
        EXPECT_EQ(list.tblReceived.rowCount(), 0U);
        EXPECT_EQ(list.lblReceived.caption(),
            "0 answers received.  1 more cannot be read; it is left where the invitations are kept.");
    }

    TEST(AnswersReceivedListTest, AFolderThatCannotBeReadIsSaidNotPassedOver)
    {
        TestProgram t {"~099\nBLANK FORM\n"};
        // With the whole Invitations folder unreadable, the menu still shows the button but
        // without a count, and the list gives the read error.
        t.files.unreachable.insert("Invitations");
        t.toMainMenu();
        auto& menu = t.form<MainMenu>();
        ASSERT_TRUE(menu.cmdReceived.visible());
        EXPECT_EQ(menu.cmdReceived.caption(), "Answers &received...");
        t.program.handle([&] { menu.click(menu.cmdReceived); });
        auto& list = t.form<AnswersReceived>();
        EXPECT_EQ(list.lblReceived.caption(),
            "The answers received cannot be read (Cannot read Invitations: Input/output error).");
        EXPECT_FALSE(list.cmdOpen.enabled());
    }

} // namespace
} // namespace tav::test
