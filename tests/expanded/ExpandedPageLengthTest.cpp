#include "expanded/ExpandedReport.h"
#include "support/Fakes.h"
#include "support/PageLength.h"

#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <set>
#include <tuple>

namespace tav::test {
namespace {

    // The letters of the other side of a pair's code: another letter than `letter`.
    std::string another(const std::string& letter, const char* side)
    {
        return letter == std::string(1, side[0]) ? std::string(1, side[1]) : std::string(1, side[0]);
    }

    // Every profile the scoring can produce: each mix of letters with both sides
    // present, the greatest letter one of the code's left letters (with each
    // strength) or none, the secondary one of its right letters or none, and an
    // expanded result that agrees with it or not on each characteristic. The
    // pages read only the greatest letter, its strength, code positions 3 and 7
    // and the two agreements, so profiles alike in those are visited once.
    void forEveryProfile(const std::function<void(const ExpandedProfile&)>& visit)
    {
        std::set<std::tuple<std::string, int, char, char, bool, bool>> seen;
        for (int mask = 1; mask < 15; ++mask) {
            std::string letters;
            for (int pair = 0; pair < 4; ++pair)
                letters += ((mask >> pair) & 1) ? "GSIU"[pair] : "CLEP"[pair];
            std::vector<std::string> greatest {""}, secondary {""};
            for (char c : letters) {
                auto& side = std::string("CLEP").find(c) != std::string::npos ? greatest : secondary;
                side.push_back(std::string(1, c));
            }
            for (const auto& g : greatest)
                for (int strength = 1; strength <= 4; ++strength) {
                    std::string code;
                    for (char letter : letters) {
                        const bool isGreatest = g == std::string(1, letter);
                        code += std::string(1, letter) + (isGreatest ? std::to_string(strength) : "1");
                    }
                    for (const auto& s : secondary)
                        for (bool sameGreatest : {true, false})
                            for (bool sameSecondary : {true, false}) {
                                ExpandedProfile profile({"A PERSON", "123456789", "A JOB",
                                    {code, g, g.empty() ? 0 : strength, s, 1, 0, 0},
                                    {"C*L*I*P*", sameGreatest ? g : another(g, "CL"),
                                        sameSecondary ? s : another(s, "GS")}});
                                const auto alike = std::make_tuple(
                                    g, profile.strength, code[2], code[6], sameGreatest, sameSecondary);
                                if (seen.insert(alike).second)
                                    visit(profile);
                            }
                }
        }
    }

    std::string orNone(const std::string& letter)
    {
        return letter.empty() ? "none" : letter;
    }

    std::string describe(const ExpandedProfile& p)
    {
        const ExpandedWorkingRecord& r = p.record;
        return r.profile.ClepCode + " greatest " + orNone(r.profile.GreatestLetter) + " strength "
            + std::to_string(p.strength) + " secondary " + orNone(r.profile.SecondaryLetter) + " expanded "
            + orNone(r.expanded.ExpandedGreatest) + "/" + orNone(r.expanded.ExpandedSecondary);
    }

    // Given the bundled second library, no page of the expanded report may run
    // past its 68th counted line (the page would break by itself), whatever the
    // profile; the longest of each page is reported.
    TEST(ExpandedPageLengthTest, EveryExpandedPageFitsOneSheet)
    {
        const std::string library = builtLibrary("Tavolin2.lib");
        ASSERT_GT(library.size(), 10000u) << "the built second library is missing";
        MeasuringProgram measuring(library);
        PageMeasuringPrinter& printer = measuring.printer;
        TAVRoutines& tav = measuring.tav();

        std::vector<ExpandedProfile> profiles;
        forEveryProfile([&](const ExpandedProfile& profile) { profiles.push_back(profile); });
        for (int page = 1; page <= 9; ++page) {
            int longest = 0;
            std::string worst;
            for (const ExpandedProfile& profile : profiles) {
                printer.pages.clear();
                printExpandedPage(tav, profile, page, "1");
                ASSERT_EQ(printer.pages.size(), 1u)
                    << "page " << page << " broke by itself for " << describe(profile);
                if (printer.pages[0] > longest) {
                    longest = printer.pages[0];
                    worst = describe(profile);
                }
            }
            std::cout << "expanded report page " << page << ": longest " << longest
                      << " of 68 counted lines, for " << worst << "\n";
            EXPECT_LE(longest, 68) << "page " << page;
        }
    }

} // namespace
} // namespace tav::test
