#include "batch/FitCommand.h"

#include "jobmatch/JobProfile.h"
#include "support/Fakes.h"
#include "support/Records.h"

#include <gtest/gtest.h>
#include <sstream>

namespace tav::test {
namespace {

    // Given a person and a job, `fit` should write the page's screen text
    // and leave no screen report behind; and when the screen report cannot be
    // written, fail, saying so, rather than write a page an earlier run left.
    TEST(FitCommandTest, WritesThePageOrSaysItCouldNot)
    {
        TestProgram t;
        t.files.files["History"] = Evaluation {}.line();
        t.files.files["JOB.DAT"] = JobProfile {profileOf("G2L3E1P4"), "CLERK"}.encode();
        const BatchPorts ports {t.files, t.clock, t.environment, "data/"};
        std::ostringstream out, err;
        ASSERT_EQ(runFit({.identifier = "123456789"}, ports, nullptr, out, err), 0) << err.str();
        EXPECT_NE(out.str().find("CLEP RATING: C3 L2 I3 P2"), std::string::npos) << out.str();
        EXPECT_EQ(t.files.files.count(TAVRoutines::ScreenReportFile), 0u);

        t.files.files[TAVRoutines::ScreenReportFile] = "AN EARLIER PAGE\r\n";
        t.files.failing.push_back(TAVRoutines::ScreenReportFile);
        std::ostringstream stale, said;
        EXPECT_EQ(runFit({.identifier = "123456789"}, ports, nullptr, stale, said), 2);
        EXPECT_EQ(stale.str(), "");
        EXPECT_NE(said.str().find("Cannot write the screen report file REPORT."), std::string::npos)
            << said.str();
    }

} // namespace
} // namespace tav::test
