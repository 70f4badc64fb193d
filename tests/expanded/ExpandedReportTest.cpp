/*
 * Tests the helpers behind the expanded report: the strength read from a code at print time, the
 * page order and labels for each report option, and which second-library sections each page prints
 * for a profile. The section tests print into a screen report from a program whose second library
 * echoes its keys. They then close the files, read back the REPORT text and pull out the bracketed
 * keys in the order they appear. Every profile comes from one helper that fixes the person fields
 * and leaves unset values empty or zero.
 */
#include "expanded/ExpandedReport.h"
#include "support/Fakes.h"
#include "support/Golden.h"

#include <gtest/gtest.h>
#include <sstream>

namespace tav::test {
namespace {

    // Builds a working record whose primary part holds the code, the greatest and secondary
    // letters and storedStrength, and whose expanded part is always "C*L*I*P*" with the two given
    // letters; empty letters mean no letter.
    ExpandedProfile profile(const std::string& code, const std::string& greatest,
        const std::string& secondary, const std::string& expandedGreatest = "",
        const std::string& expandedSecondary = "", long storedStrength = 0)
    {
        return ExpandedProfile(
            {"JOHN DOE", "123456789", "CLERK", {code, greatest, storedStrength, secondary, 0, 0, 0},
                {"C*L*I*P*", expandedGreatest, expandedSecondary}});
    }

    // A program whose second library says its keys; the screen report collects
    // the output.
    struct EchoProgram {
        // Only the second library echoes keys; the first library text is empty.
        EchoProgram()
            : t("", keyEchoLibrary("second"))
        {
            t.start();
            // A screen report is started after start(), so each page printed later lands in the
            // REPORT file instead of on the printer.
            tav().startReport(ReportOutput::Screen, tav().TextLibrary);
        }
        TAVRoutines& tav() { return t.program.tav(); }
        std::string report()
        {
            // Closes every file before the text stored under REPORT is read.
            tav().CloseAllFiles();
            return t.files.files["REPORT"];
        }
        TestProgram t;
    };

    // The keys of the second library's sections in the order they were printed.
    std::vector<std::string> printedSections(const std::string& report)
    {
        std::vector<std::string> keys;
        std::istringstream lines(report);
        for (std::string line; std::getline(lines, line);) {
            const std::size_t open = line.find("[~");
            // A key counts only when "]" sits exactly five places after "[~". For example,
            // "[~035]" has open at 0, "]" at 5, and yields "~035". Brackets closing anywhere else
            // are skipped.
            if (open != std::string::npos && line.find(']', open) == open + 5)
                keys.push_back(line.substr(open + 1, 4));
        }
        return keys;
    }

    // One case: the code and greatest letter passed in, the stored strength as fallback, and the
    // expected result.
    struct StrengthCase {
        const char* name;
        const char* code;
        const char* greatest;
        long stored;
        int strength;
    };

    class PrintStrengthTest : public testing::TestWithParam<StrengthCase> { };

    // Given a code and a greatest letter, the strength should be the digit of that
    // letter's pair, and the stored one only when there is no greatest letter.
    TEST_P(PrintStrengthTest, ComesFromTheCode)
    {
        const StrengthCase& c = GetParam();
        // The Star case shows that a code whose digits are "*" gives 0 even with 3 stored. The
        // None case, with no greatest letter, falls back to the stored 2.
        EXPECT_EQ(greatestStrengthAtPrint(c.code, c.greatest, c.stored), c.strength);
    }

    INSTANTIATE_TEST_SUITE_P(Codes, PrintStrengthTest,
        testing::Values(StrengthCase {"C", "C3L2I3P2", "C", 1, 3}, StrengthCase {"L", "G1L4E1P1", "L", 1, 4},
            StrengthCase {"E", "C3S2E1U2", "E", 4, 1}, StrengthCase {"P", "C3L2I3P2", "P", 0, 2},
            StrengthCase {"Star", "C*L*I*P*", "C", 3, 0}, StrengthCase {"None", "C1S2I2U2", "", 2, 2}),
        [](const auto& info) { return std::string(info.param.name); });

    struct SequenceCase {
        const char* name;
        ExpandedReports reports;
        bool reverse;
        // Expected "page:label" pairs joined by single spaces.
        const char* pages; // page:label ...
    };

    class PageSequenceTest : public testing::TestWithParam<SequenceCase> { };

    // Given an option and an order, the pages should follow in this order with
    // these labels.
    TEST_P(PageSequenceTest, PrintsThePagesOfTheOption)
    {
        const SequenceCase& c = GetParam();
        std::string pages;
        // Each page is paired with the label PageLabel gives it under the same option. The labels
        // are compared as well as the page numbers, because they can differ.
        for (int page : expandedPageSequence(c.reports, c.reverse))
            pages += (pages.empty() ? "" : " ") + std::to_string(page) + ":" + PageLabel(c.reports, page);
        EXPECT_EQ(pages, c.pages);
    }

    // The managerial option prints page 1 and then pages 7 to 9, which are labelled 1 to 3, so the
    // page number and label part after the first pair.
    INSTANTIATE_TEST_SUITE_P(Options, PageSequenceTest,
        testing::Values(
            SequenceCase {"All", ExpandedReports::All, false, "1:1 2:2 3:3 4:4 5:5 6:6 7:7 8:8 9:9"},
            SequenceCase {"AllReverse", ExpandedReports::All, true, "9:9 8:8 7:7 6:6 5:5 4:4 3:3 2:2 1:1"},
            SequenceCase {"Trait", ExpandedReports::TraitOnly, false, "1:1 2:2 3:3 4:4 5:5 6:6"},
            SequenceCase {"TraitReverse", ExpandedReports::TraitOnly, true, "6:6 5:5 4:4 3:3 2:2 1:1"},
            SequenceCase {"Managerial", ExpandedReports::ManagerialOnly, false, "1:1 7:1 8:2 9:3"},
            SequenceCase {"ManagerialReverse", ExpandedReports::ManagerialOnly, true, "9:3 8:2 7:1 1:1"}),
        [](const auto& info) { return std::string(info.param.name); });

    struct KeyCase {
        const char* name;
        ExpandedProfile profile;
        // Page 0 selects printExpandedReport with every page in normal order instead of a single
        // page.
        int page; // 0: all nine pages
        std::vector<std::string> sections;
    };

    // Lets test output show the case by its name instead of dumping the struct's bytes.
    void PrintTo(const KeyCase& c, std::ostream* os)
    {
        *os << c.name;
    }

    class ExpandedKeyChoiceTest : public testing::TestWithParam<KeyCase> { };

    // Given a profile, the page should print exactly these sections, in order.
    TEST_P(ExpandedKeyChoiceTest, PrintsTheSectionsOfTheProfile)
    {
        const KeyCase& c = GetParam();
        EchoProgram echo;
        // The text library is pointed at the second library file, so the keys printed come from
        // the echoing second library.
        echo.tav().TextLibrary = echo.tav().SecondLibraryFile;
        if (c.page == 0)
            printExpandedReport(echo.tav(), c.profile, ExpandedReports::All, false);
        else
            printExpandedPage(echo.tav(), c.profile, c.page, "1");
        EXPECT_EQ(printedSections(echo.report()), c.sections);
    }

    // On page 7, the second key (~029 to ~032) follows whether the expanded greatest and secondary
    // letters agree with the primary ones. On pages 3, 4, 5 and 9, the strength digit of the
    // greatest letter's pair picks which sections appear.
    INSTANTIATE_TEST_SUITE_P(Profiles, ExpandedKeyChoiceTest,
        testing::Values(
            KeyCase {"GreatestPWithL", profile("C1L2E1P3", "P", "G"), 1, {"~001", "~006", "~035", "~043"}},
            KeyCase {"GreatestPWithS", profile("C1S2E1P2", "P", "S"), 1, {"~001", "~006", "~035", "~042"}},
            KeyCase {
                "GreatestLWithPPageOne", profile("C1L3E1P2", "L", "G"), 1, {"~001", "~004", "~035", "~039"}},
            KeyCase {
                "GreatestLWithUPageOne", profile("C1L2E1U3", "L", "U"), 1, {"~001", "~003", "~035", "~038"}},
            KeyCase {"GreatestLWithPPageNine", profile("C1L3E1P2", "L", "G"), 9,
                {"~066", "~068", "~069", "~061", "~063"}},
            KeyCase {"StrengthOnePageNine", profile("C1L1E1U2", "L", "U"), 9,
                {"~066", "~068", "~061", "~161", "~063"}},
            KeyCase {"GreatestEPageNine", profile("G1S1E3P1", "E", "S"), 9, {"~066", "~070", "~061", "~064"}},
            KeyCase {"GreatestPPageNine", profile("C1S1I1P3", "P", "G"), 9, {"~066", "~071", "~061", "~065"}},
            KeyCase {"StrengthTwoPageThree", profile("C2L1E1P1", "C", "G"), 3, {"~044", "~045", "~046"}},
            KeyCase {"StrengthThreePageThree", profile("C3L1E1P1", "C", "G"), 3, {"~044", "~046"}},
            KeyCase {"StrengthTwoPageFour", profile("G1S1E2P1", "E", "S"), 4, {"~050", "~051", "~054"}},
            KeyCase {"StrengthThreePageFour", profile("G1S1E3P1", "E", "S"), 4, {"~050", "~054"}},
            KeyCase {"StrengthOnePageFive", profile("C1S2E1U1", "C", "S"), 5, {"~082", "~083"}},
            KeyCase {"StrengthTwoPageFive", profile("C2S2E1U1", "C", "S"), 5, {"~082", "~084", "~085"}},
            KeyCase {"StrengthFourPageFive", profile("G1S1I1P4", "P", "G"), 5, {"~082", "~184", "~092"}},
            KeyCase {
                "StrengthThreePageEight", profile("G1S1E3P1", "E", "S"), 8, {"~072", "~175", "~056", "~059"}},
            KeyCase {"BothSamePageSeven", profile("C3L2I3P2", "C", "I", "C", "I"), 7,
                {"~028", "~029", "~077", "~078"}},
            KeyCase {"SecondaryDiffersPageSeven", profile("C3L2I3P2", "C", "I", "C", "G"), 7,
                {"~028", "~030", "~077", "~078"}},
            KeyCase {"GreatestDiffersPageSeven", profile("C3L2I3P2", "C", "I", "L", "I"), 7,
                {"~028", "~031", "~077", "~078"}},
            KeyCase {"BothDifferPageSeven", profile("C3L2I3P2", "C", "I", "", "U"), 7,
                {"~028", "~032", "~077", "~078"}},
            // No greatest letter: the leads only, the strength note of the stored
            // 0, and the comparison of page 7 as ever.
            KeyCase {"NoGreatestAllPages", profile("C1S2I2U2", "", "I", "", "I"), 0,
                {"~001", "~035", "~022", "~017", "~008", "~044", "~045", "~050", "~051", "~082", "~093",
                    "~028", "~029", "~077", "~072", "~056", "~066", "~061"}}),
        [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tav::test
