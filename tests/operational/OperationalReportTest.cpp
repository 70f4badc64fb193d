#include "operational/OperationalReport.h"
#include "support/Fakes.h"
#include "support/Golden.h"

#include <gtest/gtest.h>

namespace tav::test {
namespace {

    struct KeyCase {
        const char* name;
        long rating;
        const char* kind;
        std::vector<std::string> keys;
    };

    void PrintTo(const KeyCase& c, std::ostream* os)
    {
        *os << c.name;
    }

    class OperationalKeyTest : public testing::TestWithParam<KeyCase> { };

    // Given a working file's rating and kind, the page should print exactly these sections.
    TEST_P(OperationalKeyTest, PicksTheSections)
    {
        const KeyCase& c = GetParam();
        EXPECT_EQ(operationalReportKeys({c.rating, "123456789", "JOHN DOE", c.kind}), c.keys);
    }

    INSTANTIATE_TEST_SUITE_P(Records, OperationalKeyTest,
        testing::Values(KeyCase {"Individual5", 5, "I", {"~200", "~201", "~203"}},
            KeyCase {"Job4", 4, "J", {"~200", "~202", "~204"}},
            KeyCase {"Individual3", 3, "I", {"~200", "~201", "~205"}},
            KeyCase {"Job2", 2, "J", {"~200", "~202", "~206"}},
            KeyCase {"Individual1", 1, "I", {"~200", "~201", "~207"}},
            // Anything but "I" is a job evaluation.
            KeyCase {"LowerCaseKindIsJob", 3, "i", {"~200", "~202", "~205"}},
            // An empty working file: no rating section.
            KeyCase {"EmptyFile", 0, "", {"~200", "~202"}},
            KeyCase {"RatingOutOfRange", 6, "I", {"~200", "~201"}}),
        [](const auto& info) { return std::string(info.param.name); });

    class OperationalReportTest : public testing::Test {
    protected:
        void SetUp() override
        {
            t.start();
            // The title page leaves the primary library in use.
            ASSERT_EQ(tav().TextLibrary, tav().PrimaryLibraryFile);
            tav().PrintToScreen = 1;
        }
        TAVRoutines& tav() { return t.program.tav(); }
        std::string screenReport(const OperationalRecord& record)
        {
            printOperationalReport(tav(), record);
            tav().CloseAllFiles();
            return t.files.files["REPORT"];
        }

        // The second library's sections say "[second ~200]", so that a section
        // read from the primary library, which has some of the same keys, shows.
        TestProgram t {keyEchoLibrary("primary"), keyEchoLibrary("second", "second ")};
    };

    // Given an individual evaluation, the page names the person from the working
    // file and prints the introduction, the individual text and the rating's text.
    TEST_F(OperationalReportTest, IndividualScreenReport)
    {
        tav().PersonName = "SOMEONE ELSE";
        expectGolden("operational/individual-screen.txt", screenReport({5, "123456789", "JOHN DOE", "I"}));
        EXPECT_EQ(tav().PersonId, "123456789");
        EXPECT_EQ(tav().PersonName, "JOHN DOE");
    }

    // Given a job evaluation with no identifier, the job's name stands where a
    // person's would, and the job text is printed.
    TEST_F(OperationalReportTest, JobScreenReport)
    {
        expectGolden("operational/job-screen.txt", screenReport({1, "", "WAREHOUSE LEAD", "J"}));
    }

    TEST_F(OperationalReportTest, QuestionnaireGoesToThePrinterFromTheSecondLibrary)
    {
        printOperationalQuestionnaire(tav());
        EXPECT_EQ(tav().PrintToScreen, 0);
        EXPECT_EQ(t.files.files.count("REPORT"), 0u);
        const auto printed = t.printer.printed();
        ASSERT_FALSE(printed.empty());
        EXPECT_EQ(printed.back(), "line 17 [second ~213]");
    }

} // namespace
} // namespace tav::test
