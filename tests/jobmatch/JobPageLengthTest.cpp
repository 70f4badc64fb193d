#include "jobmatch/JobReport.h"
#include "support/PageLength.h"
#include "textlib/LibrarySource.h"
#include "textlib/LoadedLibrary.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>
#include <set>

namespace tav::test {
namespace {

    // Given the bundled primary library, neither page of the job report may run
    // past its 69th counted line, whatever the job's profile, and every section the
    // job page can choose must be there; the longest page of each kind is reported.
    TEST(JobPageLengthTest, EveryJobReportPageFitsOneSheet)
    {
        const std::string library = builtLibrary("Tavolin1.lib");
        ASSERT_GT(library.size(), 10000u) << "the built primary library is missing";
        MeasuringProgram measuring(library);
        PageMeasuringPrinter& printer = measuring.printer;
        TAVRoutines& tav = measuring.tav();

        // The job page depends on the letters, both characteristics and whether
        // neighbouring digits are equal; the management page on none of these.
        const std::vector<std::array<int, 4>> equalities {
            {1, 1, 1, 1}, {1, 1, 2, 1}, {1, 2, 2, 1}, {2, 1, 2, 1}};
        const char* names[] = {"management page", "job page"};
        std::set<std::string> chosen;
        for (int page = 0; page < 2; ++page) {
            int longest = 0;
            std::string worst;
            forEveryProfile(equalities, [&](const WorkingRecord& record) {
                if (record.profile.StaminaLevel != 1 && page == 1)
                    return; // stamina prints nothing on the job page
                const JobProfile job {record.profile, record.JobTitle};
                printer.pages.clear();
                if (page == 0) {
                    printJobManagementPage(tav, job, "03-15-2002");
                } else {
                    printJobPage(tav, job, "03-15-2002");
                    for (const auto& keys : {jobBenefitKeys(job), jobMotivatorKeys(job)})
                        chosen.insert(keys.begin(), keys.end());
                }
                ASSERT_EQ(printer.pages.size(), 1u) << names[page] << " broke by itself for " << job.encode();
                if (printer.pages[0] > longest) {
                    longest = printer.pages[0];
                    worst = job.encode();
                }
            });
            std::cout << "job report " << names[page] << ": longest " << longest
                      << " of 68 counted lines, for " << worst;
            EXPECT_LE(longest, 68) << names[page];
        }

        const std::vector<std::string> required = requiredKeys("primary");
        EXPECT_EQ(chosen.size(), 30u); // "~127" to "~156" but "~139", and "~235"
        for (const std::string& key : chosen) {
            EXPECT_FALSE(sectionBody(library, key).empty()) << key << " is missing from the bundled library";
            EXPECT_NE(std::find(required.begin(), required.end(), key), required.end())
                << key << " is not among the library's required keys";
        }
    }

} // namespace
} // namespace tav::test
