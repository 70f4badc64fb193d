#include "stress/StressPage.h"
#include "support/PageLength.h"
#include "textlib/LibrarySource.h"
#include "textlib/LoadedLibrary.h"

#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <set>
#include <sstream>

namespace tav::test {
namespace {

    long decisionOf(char first, char last)
    {
        return first == 'C' ? (last == 'P' ? 4 : 3) : (last == 'P' ? 2 : 1);
    }

    // Every page the stress report can print. A pair shows one of eight changes:
    // the same letter (left or right) with a strength kept, raised or lowered, or
    // a letter turned either way; the decision methods follow from the letters of
    // the first and last pair, as in scoring; the characteristics held or changed
    // in all four ways. Every pair of scored profiles prints one of these pages;
    // some of them (one side only) no scoring produces.
    void forEveryStressPage(const std::function<void(const StressWorkingRecord&)>& visit)
    {
        struct Change {
            bool fromLeft;
            bool toLeft;
            int from;
            int to;
        };
        const Change changes[] = {
            {true, true, 2, 2},
            {true, true, 1, 4},
            {true, true, 4, 1},
            {false, false, 2, 2},
            {false, false, 1, 4},
            {false, false, 4, 1},
            {true, false, 2, 2},
            {false, true, 2, 2},
        };
        for (int n = 0; n < 8 * 8 * 8 * 8; ++n) {
            std::string code, stressCode;
            for (int pair = 0, rest = n; pair < 4; ++pair, rest /= 8) {
                const Change& c = changes[rest % 8];
                code += std::string(1, (c.fromLeft ? "CLEP" : "GSIU")[pair]) + std::to_string(c.from);
                stressCode += std::string(1, (c.toLeft ? "CLEP" : "GSIU")[pair]) + std::to_string(c.to);
            }
            for (int held = 0; held < 4; ++held) {
                StressWorkingRecord r;
                r.PersonId = "123456789";
                r.PersonName = "A PERSON";
                r.EvaluationDate = "03-15-2002";
                r.primary.ClepCode = code;
                r.stress.ClepCode = stressCode;
                r.primary.GreatestLetter = "C";
                r.primary.SecondaryLetter = "G";
                r.stress.GreatestLetter = held & 1 ? "C" : "L";
                r.stress.SecondaryLetter = held & 2 ? "G" : "S";
                r.primary.DecisionMethod = decisionOf(code[0], code[6]);
                r.stress.DecisionMethod = decisionOf(stressCode[0], stressCode[6]);
                r.primary.StaminaLevel = 2;
                r.stress.StaminaLevel = 2;
                visit(r);
            }
        }
    }

    // Every section the page can ask the library for, and the footer sections.
    std::set<std::string> sectionsOfEveryStressPage()
    {
        std::set<std::string> keys {"~106", "~162", "~164", "~165"};
        forEveryStressPage([&](const StressWorkingRecord& record) {
            StressProfiles p(record);
            keys.insert(characteristicsKey(p));
            for (const std::string& key : scaleKeys(p))
                keys.insert(key);
            keys.insert(decisionMoveKey(record.primary.DecisionMethod, record.stress.DecisionMethod));
        });
        return keys;
    }

    // The given sections of a stored library, packed again: the page prints the
    // same, and each section is found without scanning the whole library.
    std::string libraryOf(const std::string& stored, const std::set<std::string>& keys)
    {
        std::istringstream lines(unpackLibrary(stored));
        std::string plain;
        bool keep = false;
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line[0] == '~')
                keep = keys.count(line.substr(0, 4)) > 0;
            if (keep)
                plain += line + "\n";
        }
        return packed(plain);
    }

    // Given the bundled primary library, the stress page may not run past its
    // 69th counted line for any pair of profiles; the longest is reported.
    TEST(StressPageLengthTest, EveryStressPageFitsOneSheet)
    {
        const std::string bundled = builtLibrary("Tavolin1.lib");
        ASSERT_GT(bundled.size(), 10000u) << "the built primary library is missing";
        MeasuringProgram measuring(libraryOf(bundled, sectionsOfEveryStressPage()));
        PageMeasuringPrinter& printer = measuring.printer;
        TAVRoutines& tav = measuring.tav();

        int longest = 0;
        std::string worst;
        forEveryStressPage([&](const StressWorkingRecord& record) {
            printer.pages.clear();
            printStressReport(tav, StressProfiles(record));
            ASSERT_EQ(printer.pages.size(), 1u) << "the page broke by itself for " << record.encode();
            if (printer.pages[0] > longest) {
                longest = printer.pages[0];
                worst = record.encode();
            }
        });
        std::cout << "stress report: longest " << longest << " of 68 counted lines, for " << worst;
        EXPECT_LE(longest, 68);
    }

    // Given every page the report can print, each section it asks for should be
    // in the bundled library, and every section of its tables should be asked for.
    TEST(StressPageLengthTest, BundledLibraryHoldsEverySectionTheReportChooses)
    {
        const std::set<std::string> chosen = sectionsOfEveryStressPage();
        std::set<std::string> expected {"~106", "~162", "~164", "~165"};
        for (int key = 102; key <= 126; ++key)
            expected.insert("~" + std::to_string(key));
        for (int key = 167; key <= 179; ++key)
            expected.insert("~" + std::to_string(key));
        EXPECT_EQ(chosen, expected);

        const std::string library = builtLibrary("Tavolin1.lib");
        ASSERT_GT(library.size(), 10000u) << "the built primary library is missing";
        for (const std::string& key : chosen)
            EXPECT_FALSE(sectionBody(library, key).empty()) << "no section " << key;
    }

} // namespace
} // namespace tav::test
