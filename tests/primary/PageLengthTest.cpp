#include "support/PageLength.h"
#include "primary/StandardReport.h"

#include <gtest/gtest.h>
#include <iostream>

namespace tav::test {
namespace {

    // Given the bundled primary library, no page of the standard report may run
    // past its 69th counted line (the page would break by itself), whatever the
    // profile; the longest page of each kind is reported.
    TEST(PageLengthTest, EveryStandardReportPageFitsOneSheet)
    {
        MeasuringProgram measuring(builtLibrary("Tavolin1.lib"));
        ASSERT_GT(measuring.files.files["lib"].size(), 10000u) << "the built primary library is missing";
        TAVRoutines& tav = measuring.tav();
        PageMeasuringPrinter& printer = measuring.printer;

        // Strengths matter to page 3 (every digit) and page 4 (equal neighbours).
        std::vector<std::array<int, 4>> allStrengths;
        for (int n = 0; n < 256; ++n)
            allStrengths.push_back({n % 4 + 1, n / 4 % 4 + 1, n / 16 % 4 + 1, n / 64 + 1});
        const std::vector<std::array<int, 4>> equalities {
            {1, 1, 1, 1}, {1, 1, 2, 1}, {1, 2, 2, 1}, {2, 1, 2, 1}};

        const char* names[] = {"summary", "page 1", "page 2", "page 3", "page 4"};
        for (int page = 0; page <= 4; ++page) {
            int longest = 0;
            std::string worst;
            forEveryProfile(page == 3 ? allStrengths : equalities, [&](const WorkingRecord& record) {
                if (page == 3 && record.profile.StaminaLevel != 1)
                    return; // stamina prints nothing on page 3
                printer.pages.clear();
                ReportProfile profile(record);
                if (page == 0)
                    printSummaryPage(tav, profile, "03-15-2002");
                else
                    printTraitPage(tav, profile, page);
                ASSERT_EQ(printer.pages.size(), 1u)
                    << names[page] << " broke by itself for " << record.encode();
                if (printer.pages[0] > longest) {
                    longest = printer.pages[0];
                    worst = record.encode();
                }
            });
            std::cout << "standard report " << names[page] << ": longest " << longest
                      << " of 68 counted lines, for " << worst;
            EXPECT_LE(longest, 68) << names[page];
        }
    }

} // namespace
} // namespace tav::test
