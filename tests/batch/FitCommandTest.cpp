#include "batch/FitCommand.h"

#include "jobmatch/JobProfile.h"
#include "support/Fakes.h"
#include "support/Records.h"

#include <gtest/gtest.h>
#include <optional>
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

    // Given a job file whose code is not a profile as scoring writes one,
    // `fit` should refuse it as it refuses a missing profile, exit 1 with a
    // message naming the file, rather than print a fit; a job at the centre
    // of a pair is a profile, and is never opposite the person there.
    TEST(FitCommandTest, RefusesAJobFileWithoutAProfile)
    {
        struct Case {
            const char* name;
            std::optional<std::string> content; // nullopt: no such file
            int status;
            const char* said; // in the message, beside the file's name
        };
        const Case cases[] = {
            {"missing", std::nullopt, 1, "there is no job profile in odd.dat"},
            {"unreadable", "not a profile\r\n", 1, "there is no job profile in odd.dat"},
            {"empty code", JobProfile {profileOf(""), "CLERK"}.encode(), 1, "holds no profile code (\"\")"},
            {"lower case", JobProfile {profileOf("c3l2i3p2"), "CLERK"}.encode(), 1, "(\"c3l2i3p2\")"},
            {"strength 9", JobProfile {profileOf("C9L2I3P2"), "CLERK"}.encode(), 1, "(\"C9L2I3P2\")"},
            {"wrong letter", JobProfile {profileOf("S3L2I3P2"), "CLERK"}.encode(), 1, "(\"S3L2I3P2\")"},
            {"short", JobProfile {profileOf("C3L2I3"), "CLERK"}.encode(), 1, "(\"C3L2I3\")"},
            {"centre", JobProfile {profileOf("C*L2I3P2"), "CLERK"}.encode(), 0, ""},
        };
        for (const Case& c : cases) {
            TestProgram t;
            t.files.files["History"] = Evaluation {.profile = profileOf("C4L2I3P2")}.line();
            if (c.content)
                t.files.files["odd.dat"] = *c.content;
            const BatchPorts ports {t.files, t.clock, t.environment, "data/"};
            std::ostringstream out, err;
            EXPECT_EQ(runFit({.identifier = "123456789", .jobFile = "odd.dat", .json = true}, ports, nullptr,
                          out, err),
                c.status)
                << c.name << ": " << err.str();
            if (c.status == 0) {
                EXPECT_NE(out.str().find("\"level\": \"differs\""), std::string::npos) << out.str();
                EXPECT_EQ(out.str().find("opposite"), std::string::npos) << out.str();
                continue;
            }
            EXPECT_EQ(out.str(), "") << c.name;
            EXPECT_NE(err.str().find("odd.dat"), std::string::npos) << c.name << ": " << err.str();
            EXPECT_NE(err.str().find(c.said), std::string::npos) << c.name << ": " << err.str();
        }
    }

} // namespace
} // namespace tav::test
