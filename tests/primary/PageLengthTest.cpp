#include "primary/StandardReport.h"
#include "support/Fakes.h"
#include "support/PageMeasure.h"

#include <functional>
#include <gtest/gtest.h>
#include <iostream>

namespace tav::test {
namespace {

// Every profile the scoring can produce, and some it cannot: each mix of
// letters with both sides present, the greatest letter one of the code's left
// letters or none, the secondary one of its right letters or none.
void forEveryProfile(const std::vector<std::array<int, 4>>& strengths, const std::function<void(const WorkingRecord&)>& visit)
{
    for (int mask = 0; mask < 16; ++mask) {
        if (mask == 0 || mask == 15)
            continue; // one side only never survives scoring
        std::string letters;
        for (int pair = 0; pair < 4; ++pair)
            letters += ((mask >> pair) & 1) ? "GSIU"[pair] : "CLEP"[pair];
        std::vector<std::string> greatest{""}, secondary{""};
        for (char c : letters)
            (std::string("CLEP").find(c) != std::string::npos ? greatest : secondary).push_back(std::string(1, c));
        const long decision = letters[0] == 'C' ? (letters[3] == 'P' ? 4 : 3) : (letters[3] == 'P' ? 2 : 1);
        for (const auto& d : strengths) {
            std::string code;
            for (int pair = 0; pair < 4; ++pair)
                code += std::string(1, letters[static_cast<std::size_t>(pair)]) + std::to_string(d[static_cast<std::size_t>(pair)]);
            for (const auto& g : greatest)
                for (const auto& s : secondary)
                    for (long stamina = 1; stamina <= 4; ++stamina)
                        visit({"A PERSON", "123456789", "A JOB", {code, g, 1, s, 1, decision, stamina}});
        }
    }
}

// Given the bundled primary library, no page of the standard report may run
// past its 69th counted line (the page would break by itself), whatever the
// profile; the longest page of each kind is reported.
TEST(PageLengthTest, EveryStandardReportPageFitsOneSheet)
{
    TAVRoutines* tavPointer = nullptr;
    PageMeasuringPrinter printer(tavPointer);
    FakeUi ui;
    MemoryFiles files;
    FixedClock clock;
    FakeEnvironment environment;
    Program program({ui, printer, files, clock, environment, "data/"});
    tavPointer = &program.tav();
    files.files["lib"] = builtLibrary("Tavolin1.lib");
    ASSERT_GT(files.files["lib"].size(), 10000u) << "the built primary library is missing";
    TAVRoutines& tav = program.tav();
    tav.TextLibrary = "lib";
    tav.PrintToScreen = 0;

    // Strengths matter to page 3 (every digit) and page 4 (equal neighbours).
    std::vector<std::array<int, 4>> allStrengths;
    for (int n = 0; n < 256; ++n)
        allStrengths.push_back({n % 4 + 1, n / 4 % 4 + 1, n / 16 % 4 + 1, n / 64 + 1});
    const std::vector<std::array<int, 4>> equalities{{1, 1, 1, 1}, {1, 1, 2, 1}, {1, 2, 2, 1}, {2, 1, 2, 1}};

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
            ASSERT_EQ(printer.pages.size(), 1u) << names[page] << " broke by itself for " << record.encode();
            if (printer.pages[0] > longest) {
                longest = printer.pages[0];
                worst = record.encode();
            }
        });
        std::cout << "standard report " << names[page] << ": longest " << longest << " of 68 counted lines, for "
                  << worst;
        EXPECT_LE(longest, 68) << names[page];
    }
}

} // namespace
} // namespace tav::test
