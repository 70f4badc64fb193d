/*
 * Checks jobFileStem against a table of cases. Each StemCase gives a subject, a report word and
 * the exact stem expected, and one parameterised test runs each case through jobFileStem with a
 * fixed date and time, so only the subject and report vary. The cases cover punctuation, path and
 * shell characters, control characters, an empty or wholly unsafe subject, and a 60-letter subject
 * that comes out as 40.
 */
#include "platform/JobFileName.h"

#include <gtest/gtest.h>

namespace tav::test {
namespace {

    // One row of the table; name becomes the gtest case name, so it must be unique and usable as
    // one.
    struct StemCase {
        const char* name;
        std::string subject;
        std::string report;
        std::string stem;
    };

    class JobFileStemTest : public testing::TestWithParam<StemCase> { };

    // Given a subject and a report word, the stem should hold both made safe for
    // a file name, then the date year first and the time without separators.
    TEST_P(JobFileStemTest, NamesTheJobSafely)
    {
        const StemCase& c = GetParam();
        // The date and time are fixed, so every expected stem ends -2002-03-15-140509: 03-15-2002
        // comes out year first, and 14:05:09 loses its colons.
        EXPECT_EQ(jobFileStem(c.subject, c.report, "03-15-2002", "14:05:09"), c.stem);
    }

    INSTANTIATE_TEST_SUITE_P(Cases, JobFileStemTest,
        testing::Values(
            StemCase {"Plain", "JOHN DOE", "Standard", "Tavolin-JOHN_DOE-Standard-2002-03-15-140509"},
            StemCase {"Punctuation", "O'BRIEN,  JR.", "Job", "Tavolin-O_BRIEN_JR-Job-2002-03-15-140509"},
            StemCase {
                "PathAndShellCharacters", "../A/B\\C:*?<>|\"", "Job", "Tavolin-A_B_C-Job-2002-03-15-140509"},
            StemCase {"ControlCharacters", "TAB\tNEW\r\nLINE", "Stress",
                "Tavolin-TAB_NEW_LINE-Stress-2002-03-15-140509"},
            StemCase {"Windows1252Letters", "M\xDCLLER \xC9MILE \xD7", "Standard",
                "Tavolin-M\xC3\x9CLLER_\xC3\x89MILE-Standard-2002-03-15-140509"},
            StemCase {
                "HyphenKept", "SMITH-JONES", "Expanded", "Tavolin-SMITH-JONES-Expanded-2002-03-15-140509"},
            StemCase {"NoSubject", "", "Blank", "Tavolin-Blank-2002-03-15-140509"},
            StemCase {"OnlyUnsafe", " ... ", "History", "Tavolin-History-2002-03-15-140509"},
            StemCase {"LongSubjectCut", std::string(60, 'A'), "Job",
                "Tavolin-" + std::string(40, 'A') + "-Job-2002-03-15-140509"}),
        [](const testing::TestParamInfo<StemCase>& info) { return info.param.name; });

} // namespace
} // namespace tav::test
