/*
 * Tests how a section body is found in a library, how stored lines are unscrambled and scrambled,
 * and how TAVRoutines reads a section as one string. The scramble tests build their stored
 * characters from KeyValues, so they hold whatever the key values are.
 */
#include "support/Fakes.h"
#include "textlib/LoadedLibrary.h"
#include "textlib/Scramble.h"
#include "textlib/TAVRoutines.h"

#include <gtest/gtest.h>

namespace tav::test {
namespace {

    // One plain library, the key to look up, and the body lines the scan should return.
    struct ScanCase {
        const char* name;
        const char* plain;
        const char* key;
        std::vector<std::string> body;
    };

    void PrintTo(const ScanCase& c, std::ostream* os)
    {
        *os << c.name;
    }

    class SectionScanTest : public testing::TestWithParam<ScanCase> { };

    // Given a plain library, the section scan should find exactly the body the key names.
    TEST_P(SectionScanTest, FindsTheBodyOfTheFirstMatchingKey)
    {
        const ScanCase& c = GetParam();
        EXPECT_EQ(sectionBody(packed(c.plain), c.key), c.body);
    }

    // A key line may carry text after the key, and the first of two equal keys wins. A body ends
    // at any line starting with a tilde, or at the end of the file, and blank lines inside it
    // stay. Keys may hold letters, and a line shorter than the key is never taken for it.
    INSTANTIATE_TEST_SUITE_P(Cases, SectionScanTest,
        testing::Values(
            ScanCase {"KeyLineWithTrailingText", "~157 the web address\nwww\n~158\nx\n", "~157", {"www"}},
            ScanCase {"FirstOfTwoMatchesWins", "~001\nfirst\n~001\nsecond\n", "~001", {"first"}},
            ScanCase {"StopsAtTheNextKeyLine", "~001\na\n\nb\n~002\nc\n~ end\n", "~001", {"a", "", "b"}},
            ScanCase {"SecondStopsAtAnyTildeLine", "~001\na\n~002\nc\nd\n~xyz\ne\n", "~002", {"c", "d"}},
            ScanCase {"AbsentKey", "~001\na\n", "~009", {}},
            ScanCase {"RunsToTheEndOfTheFile", "~001\na\n~002\nlast\n", "~002", {"last"}},
            ScanCase {"LowerCaseKey", "~050\nrule 21\n~50b\nrule 5\n", "~50b", {"rule 5"}},
            ScanCase {"ShortLineNeverMatches", "~0\nx\n~001\ny\n", "~001", {"y"}}),
        [](const auto& info) { return std::string(info.param.name); });

    TEST(UnscrambleLineTest, UsesTheKeyValuesByPosition)
    {
        // Given stored lines of 1 and 10 characters, each character should lose its
        // position's key value: K1, K2, K3, then K4 for the rest.
        std::string one(1, static_cast<char>('A' + KeyValues[0]));
        UnscrambleLine(one);
        EXPECT_EQ(one, "A");

        const std::string plain = "abcdefghij";
        std::string stored = plain;
        // Positions 0 to 2 use the first three key values and every later position uses the
        // fourth, so ten characters exercise all four.
        for (std::size_t i = 0; i < stored.size(); ++i)
            stored[i] = static_cast<char>(stored[i] + KeyValues[std::min<std::size_t>(i, 3)]);
        UnscrambleLine(stored);
        EXPECT_EQ(stored, plain);
    }

    TEST(UnscrambleLineTest, CodeBelowItsKeyReadsAsQuestionMark)
    {
        // Given codes 1 (below K1) and K2 (which would give 0), both read as "?";
        // K3 + 1 reads as code 1.
        std::string stored {'\x01', static_cast<char>(KeyValues[1]), static_cast<char>(KeyValues[2] + 1)};
        UnscrambleLine(stored);
        EXPECT_EQ(stored, std::string("??\x01"));
    }

    TEST(ScrambleLineTest, RefusesCharactersThatWouldLeaveTheByteRange)
    {
        std::size_t column = 0;
        // 0xFF in the third character cannot be raised by its key value within a byte, so
        // scrambling fails and reports column 3, counted from 1.
        EXPECT_FALSE(scrambleLine("ab\xff", &column));
        EXPECT_EQ(column, 3u);
        // Each key value is at least 1, and none, added to a space, gives a carriage return, so a
        // scrambled space cannot pass for part of a line end.
        for (int k : KeyValues) {
            EXPECT_GE(k, 1);
            EXPECT_NE(' ' + k, '\r');
        }
    }

    TEST(ReadSectionTest, JoinsBodyLinesWithoutBreaks)
    {
        TestProgram t("~001\nab\ncd\n~002\nx\n");
        t.start();
        TAVRoutines& tav = t.program.tav();
        // The two body lines come back joined into one string, and an absent key gives an empty
        // string.
        EXPECT_EQ(tav.readSection("~001"), "abcd");
        EXPECT_EQ(tav.readSection("~404"), "");
    }

    TEST(ReadSectionTest, MissingLibraryYieldsNothing)
    {
        TestProgram t("~001\nab\n");
        t.start();
        TAVRoutines& tav = t.program.tav();
        // With the report pointed at a library file that does not exist, section prints nothing
        // and readSection returns empty.
        tav.startReport(ReportOutput::Printer, "win/none.lib");
        tav.section("~001");
        EXPECT_EQ(tav.readSection("~001"), "");
        EXPECT_TRUE(t.printer.printed().empty());
    }

} // namespace
} // namespace tav::test
