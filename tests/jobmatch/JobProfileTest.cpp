/*
 * Checks that a job profile encodes as one line of quoted text fields and bare numbers ending in
 * CR LF. It also checks that read turns that text back into an equal profile and yields nothing
 * for input cut short.
 */
#include "jobmatch/JobProfile.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

    const JobProfile SalesManager {{"G3L2E4U1", "E", 4, "G", 3, 1, 2}, "SALES MANAGER"};

    TEST(JobProfileTest, ExampleProfileByteForByte)
    {
        const std::string line = "\"G3L2E4U1\",\"E\",4,\"G\",3,1,2,\"SALES MANAGER\"\r\n";
        EXPECT_EQ(SalesManager.encode(), line);
        EXPECT_EQ(JobProfile::read(line), SalesManager);
    }

    TEST(JobProfileTest, EmptyLetterAndCommaInTitleReadBackWhole)
    {
        const JobProfile job {{"C1S2I2U2", "", 0, "I", 2, 3, 2}, "CLERK, SENIOR"};
        const std::string line = job.encode();
        EXPECT_EQ(line, "\"C1S2I2U2\",\"\",0,\"I\",2,3,2,\"CLERK, SENIOR\"\r\n");
        // The comma inside the quoted title must not split it into two fields when the line is
        // read back.
        EXPECT_EQ(JobProfile::read(line), job);
    }

    TEST(JobProfileTest, ReadsFiveThenThreeAcrossLines)
    {
        // Given the fields in other groups, line ends separating them like commas.
        auto job = JobProfile::read("\"G3L2E4U1\",\"E\",4,\"G\",3\r\n1,2\n\"SALES MANAGER\"\r\n");
        EXPECT_EQ(job, SalesManager);
    }

    TEST(JobProfileTest, ProfileCutShortReadsAsNothing)
    {
        EXPECT_FALSE(JobProfile::read(""));
        // The seven profile fields without the title are not enough for a profile.
        EXPECT_FALSE(JobProfile::read("\"G3L2E4U1\",\"E\",4,\"G\",3,1,2\r\n"));
    }

} // namespace
} // namespace tav
