/*
 * Tests the standard report print form and the helpers that choose its library sections. The
 * fixture puts an encoded working record in History.tmp before showing the form, then empties the
 * printer transcript, so each test sees only the output of its own clicks. The fixture tests cover
 * activation defaults, how the output check boxes interact, golden screen and printer transcripts,
 * a missing font, and leaving the form by Back or Menu. A parameterized suite checks, for five
 * profiles, the keys the trait pages and summary page pick, and a last test covers the word and
 * number helpers.
 */
#include "primary/StandardReport.h"
#include "primary/PrintBasicReports.h"
#include "questionnaire/ProfileWords.h"
#include "support/Fakes.h"
#include "support/Golden.h"
#include "textlib/TAVRoutines.h"

#include <gtest/gtest.h>

namespace tav::test {
namespace {

    // Only the code, the greatest and secondary letters, decision and stamina vary; the person
    // fields and the two other numbers (2 and 3) are fixed.
    WorkingRecord profile(const std::string& code, const std::string& greatest, const std::string& secondary,
        long decision = 3, long stamina = 2)
    {
        return {"JOHN DOE", "123456789", "CLERK", {code, greatest, 2, secondary, 3, decision, stamina}};
    }

    class StandardReportTest : public testing::Test {
    protected:
        // History.tmp is written before show, because activation fills the SSN and name boxes from
        // that record.
        void SetUp() override
        {
            t.start();
            t.files.files["History.tmp"] = profile("C2L2E1U3", "C", "U").encode();
            t.program.show<PrintBasicReports>();
            t.printer.lines.clear();
        }
        PrintBasicReports& form() { return t.form<PrintBasicReports>(); }
        // Every printer line, the last included, is ended with a newline so the text can be
        // compared against a golden file.
        std::string printerTranscript()
        {
            std::string out;
            for (const auto& line : t.printer.lines)
                out += line + "\n";
            return out;
        }

        TestProgram t {keyEchoLibrary("primary")};
    };

    TEST_F(StandardReportTest, ActivationShowsThePersonAndDefaults)
    {
        auto& f = form();
        EXPECT_EQ(f.caption(), "TAV  Print Standard Report");
        EXPECT_EQ(f.txtSSNRept.text(), "123456789");
        EXPECT_EQ(f.txtNameFoundRept.text(), "JOHN DOE");
        EXPECT_TRUE(f.txtNameFoundRept.locked());
        EXPECT_TRUE(f.output.chkReverseOrder->checked());
        EXPECT_FALSE(f.output.chkPrScr.checked());
        EXPECT_FALSE(f.STAT.checked());
        EXPECT_EQ(f.focused(), &f.cmdPrintReports);
    }

    // Ticking screen clears reverse order, and ticking reverse order clears screen. STAT also
    // clears reverse order, but ticking reverse order afterwards leaves STAT checked.
    TEST_F(StandardReportTest, ScreenAndReverseOrderExcludeEachOther)
    {
        auto& f = form();
        f.output.chkPrScr.click();
        EXPECT_FALSE(f.output.chkReverseOrder->checked());
        f.output.chkReverseOrder->click();
        EXPECT_FALSE(f.output.chkPrScr.checked());
        f.STAT.click();
        EXPECT_FALSE(f.output.chkReverseOrder->checked());
        f.output.chkReverseOrder->click();
        EXPECT_TRUE(f.STAT.checked());
    }

    // After a screen report the print form still exists under its name, and its button caption has
    // changed to "&PRINTED!".
    TEST_F(StandardReportTest, ScreenReportInNormalOrder)
    {
        form().output.chkPrScr.click();
        form().cmdPrintReports.click();
        expectGolden("primary/standard-screen.txt", t.viewerText());
        auto* printForm = dynamic_cast<PrintBasicReports*>(t.program.findForm("PrintBasicReports"));
        ASSERT_NE(printForm, nullptr);
        EXPECT_EQ(printForm->cmdPrintReports.caption(), "&PRINTED!");
    }

    TEST_F(StandardReportTest, ScreenReportStatSheetOnly)
    {
        form().output.chkPrScr.click();
        form().STAT.click();
        form().cmdPrintReports.click();
        expectGolden("primary/standard-stat-screen.txt", t.viewerText());
    }

    TEST_F(StandardReportTest, PrinterReportInReverseOrder)
    {
        form().cmdPrintReports.click();
        expectGolden("primary/standard-reverse-printer.txt", printerTranscript());
        EXPECT_EQ(form().cmdPrintReports.caption(), "&PRINTED!");
    }

    // Without the report font, the message is shown and activation stops before the record is
    // read, so the SSN box stays empty.
    TEST_F(StandardReportTest, MissingReportFontSkipsActivation)
    {
        t.ui.fontsInstalled = false;
        auto& f = t.program.show<PrintBasicReports>();
        EXPECT_EQ(t.ui.messages.back(),
            "Fonts have not been properly installed.  Please see READNOW.TXT file for information.");
        EXPECT_EQ(f.txtSSNRept.text(), "");
    }

    // Menu leaves History.tmp in place; Back deletes it and returns to the response form.
    TEST_F(StandardReportTest, BackDeletesTheWorkingRecordMenuKeepsIt)
    {
        form().cmdMenu.click();
        EXPECT_EQ(t.files.files.count("History.tmp"), 1u);
        t.program.show<PrintBasicReports>().cmdBack.click();
        EXPECT_EQ(t.files.files.count("History.tmp"), 0u);
        EXPECT_EQ(t.program.activeForm()->name(), "EMSResponse");
    }

    struct KeyCase {
        const char* name;
        const char* code;
        const char* greatest;
        const char* secondary;
        std::vector<std::string> personality;
        std::vector<std::string> performance;
        const char* summaryKey; // "" for none
        // Motivation by greatest and secondary letter, demotivation by greatest,
        // management method.
        std::vector<std::string> summarySections;
    };

    // The sections the summary page prints, in order. The footers, library texts
    // too, are cleared so that only the page's own choices remain.
    std::vector<std::string> summarySections(const ReportProfile& p)
    {
        // A separate program is used so the fixture's printer transcript stays untouched. Its
        // footers are emptied, and from each printed line holding "[~" the key up to the next ']'
        // is taken, so "x [~181] y" gives "~181".
        TestProgram t {keyEchoLibrary("primary")};
        t.start();
        TAVRoutines& tav = t.program.tav();
        tav.TextLibrary = tav.PrimaryLibraryFile;
        tav.FooterText1 = tav.FooterText2 = tav.FooterText3 = "";
        printSummaryPage(tav, p, "03-15-2002");
        std::vector<std::string> keys;
        for (const std::string& line : t.printer.printed())
            if (const auto open = line.find("[~"); open != std::string::npos)
                keys.push_back(line.substr(open + 1, line.find(']', open) - open - 1));
        return keys;
    }

    // PrintTo makes gtest show the case by its name instead of dumping the struct's bytes.
    void PrintTo(const KeyCase& c, std::ostream* os)
    {
        *os << c.name;
    }

    class KeyChoiceTest : public testing::TestWithParam<KeyCase> { };

    // Given a profile, the trait pages and the summary page should pick exactly
    // these sections.
    TEST_P(KeyChoiceTest, PicksTheSectionsOfTheProfile)
    {
        const KeyCase& c = GetParam();
        ReportProfile p(profile(c.code, c.greatest, c.secondary));
        EXPECT_EQ(personalityKeys(p), c.personality);
        EXPECT_EQ(performanceKeys(p), c.performance);
        auto pattern = managementPattern(p);
        // A profile with no management pattern is compared as the empty key.
        EXPECT_EQ(pattern ? pattern->summaryKey : "", std::string(c.summaryKey));
        EXPECT_EQ(summarySections(p), c.summarySections);
    }

    INSTANTIATE_TEST_SUITE_P(Profiles, KeyChoiceTest,
        testing::Values(
            KeyCase {"GreatestC_SecondaryU", "C2L2E1U3", "C", "U", {"~010", "~018", "~025", "~039"},
                {"~041", "~043"}, "~193", {"~181", "~188", "~189", "~193"}},
            KeyCase {"GreatestL_SecondaryG", "G1L1E1P1", "L", "G", {"~013", "~017", "~025", "~033"},
                {"~045", "~044", "~047", "~055", "~056", "~057"}, "~197", {"~182", "~185", "~190", "~197"}},
            KeyCase {"NoGreatest_SecondaryI", "C1S2I2U2", "", "I", {"~009", "~022", "~030", "~038"},
                {"~054", "~061", "~062"}, "", {"~187"}},
            KeyCase {"GreatestP_SecondaryS", "G3S*I2P4", "P", "S", {"~015", "~030", "~036"},
                {"~50b", "~059", "~060", "~051", "~058"}, "~203", {"~184", "~186", "~192", "~203"}},
            KeyCase {"GreatestE_SecondaryU", "C3L2E2U1", "E", "U", {"~011", "~018", "~026", "~037"},
                {"~048", "~047", "~049"}, "~200", {"~183", "~188", "~191", "~200"}}),
        [](const auto& info) { return std::string(info.param.name); });

    // An out-of-range decision number gives an empty word, and signedNumber pads a positive number
    // with a leading space.
    TEST(StandardReportWords, DecisionWordsAndSignedNumbers)
    {
        EXPECT_EQ(decisionWord(3), "Fact/Feeling");
        EXPECT_EQ(decisionWord(9), "");
        EXPECT_EQ(signedNumber(2), " 2");
        EXPECT_EQ(ReportProfile(profile("C3L*E2P1", "C", "")).spacedCode(), "C3 L* E2 P1");
    }

} // namespace
} // namespace tav::test
