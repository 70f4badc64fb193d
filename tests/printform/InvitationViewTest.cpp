// Given a response form filled in for a person (or a job), the invite
// button should refuse as the form's other buttons do, else keep one
// invitation with the histories (dated by the clock, under the digest of a
// token that is kept nowhere) and show its link, once, ready to copy.

#include "printform/InvitationView.h"
#include "support/Records.h"
#include "support/ResponseForms.h"

#include <gtest/gtest.h>
#include <regex>

namespace tav::test {
namespace {

    InvitedForm formOf(const std::string& name)
    {
        return *invitedFormNamed(name == "Job" ? "job"
                : name == "Primary"            ? "primary"
                : name == "Expanded"           ? "expanded"
                : name == "Stress"             ? "stress"
                                               : "operational");
    }

    class EveryFormInvitesTest : public testing::TestWithParam<FormCase> {
    protected:
        TestProgram t {"~099\nBLANK FORM\n"};
        KeyedForm open()
        {
            t.files.files["History"] = Evaluation {.date = "03-14-2002"}.line();
            t.toMainMenu();
            return GetParam().open(t);
        }
        void invite(KeyedForm& f)
        {
            auto* button = dynamic_cast<CommandButton*>(f.form.find("cmdInvite"));
            ASSERT_NE(button, nullptr);
            t.program.handle([&] { f.form.click(*button); });
        }
        std::vector<std::string> invitationFiles()
        {
            std::vector<std::string> kept;
            for (const auto& [path, content] : t.files.files)
                if (path.starts_with("Invitations/"))
                    kept.push_back(path);
            return kept;
        }
    };

    TEST_P(EveryFormInvitesTest, KeepsOneInvitationAndShowsItsLinkOnce)
    {
        KeyedForm f = open();
        invite(f);
        auto* view = dynamic_cast<InvitationView*>(t.program.activeForm());
        ASSERT_NE(view, nullptr);
        const std::string link = view->txtLink.text();
        std::smatch token;
        ASSERT_TRUE(
            std::regex_match(link, token, std::regex("http://127\\.0\\.0\\.1:8470/answer/([0-9a-f]{32})")))
            << link;

        const std::vector<std::string> kept = invitationFiles();
        ASSERT_EQ(kept.size(), 1U);
        EXPECT_EQ(t.files.files[kept[0]].find(token[1].str()), std::string::npos) << "the token kept";
        const std::optional<Invitation> invitation = Invitation::decode(t.files.files[kept[0]]);
        ASSERT_TRUE(invitation);
        EXPECT_EQ(invitation->form, formOf(GetParam().name));
        if (invitation->form == InvitedForm::Job)
            EXPECT_EQ(invitation->job, f.heading[0]->text());
        else
            EXPECT_EQ(invitation->identifier, f.heading[0]->text());
        EXPECT_EQ(invitation->made, "2002-03-15 14:05:09");
        EXPECT_EQ(invitation->expires, "2002-03-29");

        EXPECT_EQ(view->picLink.text(), link) << "the QR code holds the link";
        EXPECT_FALSE(view->picLink.modules().empty());
        t.program.handle([&] { view->click(view->cmdCopyLink); });
        EXPECT_EQ(t.ui.copied, link);
        t.program.handle([&] { view->click(view->cmdClose); });
        EXPECT_EQ(t.program.activeForm(), &f.form);
    }

    // The form's own refusal comes first: an empty identifier (or title)
    // makes no invitation.
    TEST_P(EveryFormInvitesTest, ARefusedFormMakesNoInvitation)
    {
        if (GetParam().name == std::string("Operational"))
            GTEST_SKIP() << "an operational sheet may be a job's, without an identifier";
        KeyedForm f = open();
        t.program.handle([&] { f.heading[0]->setText(""); });
        invite(f);
        EXPECT_EQ(t.program.activeForm(), &f.form);
        EXPECT_TRUE(invitationFiles().empty());
    }

    INSTANTIATE_TEST_SUITE_P(Forms, EveryFormInvitesTest, testing::ValuesIn(responseForms()),
        [](const auto& info) { return std::string(info.param.name); });

    // Where the invitations cannot be kept, the operator is told why, and
    // no link is shown.
    TEST(InvitationViewTest, NoLinkWhereInvitationsCannotBeKept)
    {
        TestProgram t {"~099\nBLANK FORM\n"};
        t.toMainMenu();
        auto& f = openFromMenu<EMSResponse>(t, &MainMenu::cmdPrimaryEval);
        t.type(f.txtSSN, "987654321");
        t.files.failing.push_back("Invitations");
        t.program.handle([&] { f.click(f.cmdInvite); });
        EXPECT_EQ(t.program.activeForm(), &f);
        ASSERT_EQ(t.ui.messages.size(), 1U);
    }

} // namespace
} // namespace tav::test
