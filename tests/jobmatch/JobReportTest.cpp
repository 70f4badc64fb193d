/*
 * Tests the job report in four ways. It checks which benefit and motivator section keys a profile
 * picks, and compares screen and printer output with stored golden files in both orders. It also
 * checks the printer's counted lines per page and the management page's handling of an unknown
 * decision value. The fixture starts the program, sets a leftover person name and clears the
 * printer log, and begin opens a report the way a run would before the page functions are called.
 */
#include "jobmatch/JobReport.h"
#include "support/Fakes.h"
#include "support/Golden.h"
#include "support/PageLength.h"
#include "textlib/TAVRoutines.h"

#include <gtest/gtest.h>

namespace tav::test {
namespace {

    // Builds a profile with greatest digit 2, secondary digit 3 and a fixed title. Decision 3 and
    // stamina 1 are used unless given.
    JobProfile job(const std::string& code, const std::string& greatest, const std::string& secondary,
        long decision = 3, long stamina = 1)
    {
        return {{code, greatest, 2, secondary, 3, decision, stamina}, "SALES MANAGER"};
    }

    struct KeyCase {
        const char* name;
        const char* code;
        const char* greatest;
        const char* secondary;
        std::vector<std::string> benefits;
        std::vector<std::string> motivators;
    };

    void PrintTo(const KeyCase& c, std::ostream* os)
    {
        *os << c.name;
    }

    class JobKeyChoiceTest : public testing::TestWithParam<KeyCase> { };

    // Given a job's profile, the job page should pick exactly these sections.
    TEST_P(JobKeyChoiceTest, PicksTheSectionsOfTheJob)
    {
        const KeyCase& c = GetParam();
        // EqualCandL and UnequalCandL differ only in the L digit, 2 against 3, and only the equal
        // one adds "~127". With neither characteristic the motivator list is empty.
        const JobProfile j = job(c.code, c.greatest, c.secondary);
        EXPECT_EQ(jobBenefitKeys(j), c.benefits);
        EXPECT_EQ(jobMotivatorKeys(j), c.motivators);
    }

    INSTANTIATE_TEST_SUITE_P(Jobs, JobKeyChoiceTest,
        testing::Values(
            KeyCase {"EqualCandL", "C2L2E4U1", "E", "U", {"~127", "~132", "~134", "~135"}, {"~151", "~156"}},
            KeyCase {"UnequalCandL", "C2L3E4U1", "E", "U", {"~132", "~134", "~135"}, {"~151", "~156"}},
            KeyCase {"GreatestC", "C3L2I3P2", "C", "I", {"~128", "~129", "~136", "~141"}, {"~149", "~155"}},
            KeyCase {"EqualLandE", "G1L1E1P1", "L", "G",
                {"~130", "~131", "~133", "~137", "~141", "~142", "~143"}, {"~150", "~153"}},
            KeyCase {"GreatestP", "G2S3I2P4", "P", "S", {"~235", "~137", "~144", "~145", "~146"},
                {"~152", "~154"}},
            KeyCase {"NoGreatest", "C1S2I2U2", "", "I", {"~128", "~140", "~147", "~148"}, {"~155"}},
            KeyCase {"NoCharacteristics", "G3L2E4U1", "", "", {"~130", "~132", "~135", "~138", "~143"}, {}}),
        [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

    class JobReportTest : public testing::Test {
    protected:
        void SetUp() override
        {
            t.start();
            // A name left by an earlier person's report must not reach the job's heading.
            t.program.tav().setPerson("", "JOHN DOE");
            t.printer.lines.clear();
        }
        // The state a report run starts the report from.
        TAVRoutines& begin(int printToScreen)
        {
            TAVRoutines& tav = t.program.tav();
            // startReport receives the library in use at that moment; only afterwards is
            // TextLibrary pointed at the primary library file.
            tav.startReport(printToScreen ? ReportOutput::Screen : ReportOutput::Printer, tav.TextLibrary);
            tav.TextLibrary = tav.PrimaryLibraryFile;
            return tav;
        }
        std::string screenReport(bool reverse)
        {
            TAVRoutines& tav = begin(1);
            printJobReport(tav, job("C2L2E4U1", "E", "U"), reverse, "03-15-2002");
            // The REPORT file is read only after CloseAllFiles has run.
            tav.CloseAllFiles();
            return t.files.files["REPORT"];
        }

        TestProgram t {keyEchoLibrary("primary")};
    };

    TEST_F(JobReportTest, ScreenReportInNormalOrder)
    {
        expectGolden("jobmatch/job-screen.txt", screenReport(false));
    }

    TEST_F(JobReportTest, ScreenReportInReverseOrder)
    {
        expectGolden("jobmatch/job-reverse-screen.txt", screenReport(true));
    }

    TEST_F(JobReportTest, PrinterReportInReverseOrder)
    {
        TAVRoutines& tav = begin(0);
        printJobReport(tav, job("G3L2E4U1", "E", "G", 1, 2), true, "03-15-2002");
        std::string transcript;
        for (const auto& line : t.printer.lines)
            transcript += line + "\n";
        expectGolden("jobmatch/job-reverse-printer.txt", transcript);
        // A printer run leaves no REPORT file behind.
        EXPECT_EQ(t.files.files.count("REPORT"), 0u);
    }

    // Given the printer, each page should count the top margin's three lines, the
    // heading's three and its blank line twice, then one line per body line.
    TEST(JobReportLineCount, HeadingBlankLineCountsTwice)
    {
        MeasuringProgram measuring(packed(keyEchoLibrary("primary")));
        printJobReport(measuring.tav(), job("C2L2E4U1", "E", "U"), true, "03-15-2002");
        // Job page: 8 + title and blank + 4 benefits + 2 blanks + title and blank + 2 motivators.
        // Management page: 8 + 25 (the large rating line is not counted).
        EXPECT_EQ(measuring.printer.pages, (std::vector<int> {20, 33}));
    }

    TEST_F(JobReportTest, UnknownDecisionMethodPrintsNoName)
    {
        TAVRoutines& tav = begin(1);
        // Decision 7 names no method and the empty greatest letter leaves its label bare, while
        // stamina 3 still prints after two blanks.
        printJobManagementPage(tav, job("C2L2E4U1", "", "U", 7, 3), "03-15-2002");
        tav.CloseAllFiles();
        const std::string& report = t.files.files["REPORT"];
        EXPECT_NE(report.find("DECISION METHOD: \r\n"), std::string::npos);
        EXPECT_NE(report.find("GREATEST CHARACTERISTIC: \r\n"), std::string::npos);
        EXPECT_NE(report.find("STAMINA LEVEL:  3\r\n"), std::string::npos);
    }

} // namespace
} // namespace tav::test
