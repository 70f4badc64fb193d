/*
 * Tests the program's start-up on fakes: the configured texts and settings it loads, the title
 * page's work-folder label, ending when a start-up file is missing, the folder used when windir is
 * unset or empty, the main menu's notice and exit, and surviving exceptions thrown by event
 * handlers. Each test builds a TestProgram from a keyed configuration text, can change its fake
 * files or environment first, then calls start or toMainMenu. It then checks the forms, the
 * settings in tav(), and what the fake ui and printer recorded.
 */
#include "app/MainMenu.h"
#include "app/TitlePage.h"
#include "history/HistoryReport.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

namespace tav::test {
namespace {

    const std::string Configured
        = "~158\nwww.example\n~161\nCopy\nright\n~162\nthree\n~164\ntwo\n~165\none\n";

    TEST(StartupTest, LoadsTheConfiguredTextsAndSettings)
    {
        TestProgram t(Configured);
        t.start();
        auto& title = t.form<TitlePage>();
        EXPECT_EQ(title.caption(), "Tavolin Title Page");
        EXPECT_EQ(title.lblCopyright.caption(), "Copyright");
        EXPECT_EQ(title.lblWebsite.caption(), "www.example");
        TAVRoutines& tav = t.program.tav();
        // Configured holds none of the folder, library, organisation, fine print or font values
        // checked from here on, so they come from what TestProgram sets up.
        EXPECT_EQ(tav.WindowsDir, "win/");
        EXPECT_EQ(tav.PrimaryLibraryFile, "win/Tavolin1.lib");
        EXPECT_EQ(tav.SecondLibraryFile, "win/Tavolin2.lib");
        EXPECT_EQ(tav.TextLibrary, tav.PrimaryLibraryFile);
        EXPECT_EQ(tav.FooterText1, "one");
        EXPECT_EQ(tav.FooterText2, "two");
        EXPECT_EQ(tav.FooterText3, "three");
        EXPECT_EQ(tav.OrganisationName, "Acme Testing");
        EXPECT_EQ(tav.FinePrintText, "Fine print.");
        EXPECT_EQ(t.printer.lines, std::vector<std::string> {"font Andale Mono 10"});
    }

    // Given a folder the program chose itself, the title page should name it;
    // started in a folder of the user's choice, it should say nothing.
    TEST(StartupTest, TitlePageNamesTheFolderTheProgramChose)
    {
        // Only this third argument differs from the program started below, and it alone makes the
        // label visible.
        TestProgram chosen(Configured, "", "/home/ann/Tavolin");
        chosen.start();
        EXPECT_TRUE(chosen.form<TitlePage>().lblWorkFolder.visible());
        EXPECT_EQ(
            chosen.form<TitlePage>().lblWorkFolder.caption(), "Evaluations are kept in /home/ann/Tavolin");
        TestProgram started(Configured);
        started.start();
        EXPECT_FALSE(started.form<TitlePage>().lblWorkFolder.visible());
    }

    TEST(StartupTest, MissingCopyrightLeavesTheLabelsEmpty)
    {
        TestProgram t("~158\nwww.example\n");
        t.toMainMenu();
        EXPECT_EQ(t.form<MainMenu>().lblCopyright.caption(), "");
        EXPECT_FALSE(t.ui.ended);
    }

    struct FailureCase {
        const char* name;
        const char* missing;
        const char* message;
    };

    // gtest prints a parameter through this overload, so failures show the case name rather than
    // the struct's bytes.
    void PrintTo(const FailureCase& c, std::ostream* os)
    {
        *os << c.name;
    }

    class StartupFailureTest : public testing::TestWithParam<FailureCase> { };

    // Given a missing start-up file, the program shows its message and ends.
    TEST_P(StartupFailureTest, ShowsTheMessageAndEnds)
    {
        TestProgram t(Configured);
        // Erasing a path from the fake file map is how a missing file is simulated.
        t.files.files.erase(GetParam().missing);
        t.start();
        EXPECT_EQ(
            t.ui.messages, std::vector<std::string> {std::string(GetParam().message) + "  Web address:  "});
        EXPECT_TRUE(t.ui.ended);
        // Ending must also close every form, the title page included.
        EXPECT_TRUE(t.program.openForms().empty());
    }

    INSTANTIATE_TEST_SUITE_P(Files, StartupFailureTest,
        testing::Values(
            FailureCase {"NoWinIni", "win/Win.ini",
                "This does not appear to be a Windows system.  Please contact tech support at our "
                "website."},
            FailureCase {"NoLibrary", "win/Tavolin1.lib",
                "Files are either missing or corrupted.  Please contact tech support."}),
        [](const auto& info) { return std::string(info.param.name); });

    TEST(StartupTest, UnsetOrEmptyWindirMeansTheDataFolder)
    {
        for (bool unset : {true, false}) {
            TestProgram t(Configured);
            if (unset)
                t.environment.values.erase("windir");
            else
                t.environment.values["windir"] = "";
            // These data copies are needed because the folder moves to data/; without them start
            // would fail as in the cases above.
            t.files.files["data/Win.ini"] = "";
            t.files.files["data/Tavolin1.lib"] = t.files.files["win/Tavolin1.lib"];
            t.start();
            EXPECT_EQ(t.program.tav().WindowsDir, "data/");
            // The organisation name checked earlier was "Acme Testing", so this empty Win.ini
            // yields the default instead.
            EXPECT_EQ(t.program.tav().OrganisationName, "Tavolin Evaluations"); // the default
            EXPECT_TRUE(t.ui.messages.empty());
        }
    }

    TEST(StartupTest, MainMenuShowsTheSameNoticeEachTimeAndExitEnds)
    {
        TestProgram t(Configured);
        t.toMainMenu();
        // The library is changed after the menu first showed, so an unchanged caption later proves
        // the notice is not reread.
        t.files.files["win/Tavolin1.lib"] = packed("~161\nchanged\n");
        t.form<MainMenu>().cmdHistoryReport.click();
        t.form<HistoryReport>().cmdMenu.click();
        auto& menu = t.form<MainMenu>();
        EXPECT_EQ(menu.lblCopyright.caption(), "Copyright");
        EXPECT_TRUE(menu.cmdJobEval.enabled());
        EXPECT_EQ(menu.cmdStressEval.caption(), " &Stress Evaluation");
        // Command2 is the button this test expects to end the program and log "end" last.
        menu.Command2.click();
        EXPECT_TRUE(t.ui.ended);
        EXPECT_EQ(t.ui.events.back(), "end");
    }

    TEST(ProgramTest, AnEscapingFailureIsShownAndTheProgramRuns)
    {
        // Given an event whose handler throws (memory ran out), we should show
        // a message and go on taking events.
        TestProgram t {"~001\nx\n"};
        t.start();
        // handle must catch both bad_alloc and other exceptions, show a message and return
        // normally.
        EXPECT_NO_THROW(t.program.handle([] { throw std::bad_alloc(); }));
        ASSERT_EQ(t.ui.messages.size(), 1u);
        EXPECT_NE(t.ui.messages.back().find("memory"), std::string::npos);
        EXPECT_NO_THROW(t.program.handle([] { throw std::runtime_error("disk on fire"); }));
        EXPECT_NE(t.ui.messages.back().find("disk on fire"), std::string::npos);
        // After a throw, handling() must be false again, or later events would be blocked.
        EXPECT_FALSE(t.program.handling());
        bool ran = false;
        EXPECT_TRUE(t.program.handle([&] { ran = true; }));
        EXPECT_TRUE(ran);
        EXPECT_FALSE(t.ui.ended);
    }

} // namespace
} // namespace tav::test
