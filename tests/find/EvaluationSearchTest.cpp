#include "find/EvaluationSearch.h"

#include "platform/Cp1252.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

namespace tav::test {
namespace {

    std::string record(const std::string& id, const std::string& code, const std::string& date,
        const std::string& name, const std::string& job)
    {
        return "\"" + id + "\",\"" + code + "\",\"C\",3,\"I\",3,4,2,\"" + date + "\",\"" + name + "\",\""
            + job + "\"\r\n";
    }

    class EvaluationSearchTest : public testing::Test {
    protected:
        void SetUp() override
        {
            files.files["History"] = record("123456789", "C3L2I3P2", "03-15-2002", "JOHN DOE", "CLERK")
                + record("987654321", "G1S2E3U4", "01-02-2003", "MARY SMITH", "NURSE") + "damaged\r\n"
                + record("555556789", "C3L2I3P2", "03-15-2002", "JOHN SMITH", "DRIVER")
                + record("123456789", "P1L2E3C4", "12-31-2001", "JOHN DOE", "CLERK");
        }
        // The names found, in the order listed.
        std::vector<std::string> names(const std::string& text)
        {
            std::vector<std::string> out;
            const SearchResult result = findEvaluations(store, History::Primary, EvaluationSearch(text));
            for (std::size_t i = 0; i < result.found.size(); ++i)
                out.push_back(result.found[i].name + " " + result.found[i].date);
            return out;
        }

        MemoryFiles files;
        FolderHistoryStore store {files};
    };

    // Given a search, we should list every evaluation each of its words
    // stands in (in any field, whatever the case), newest first, and on one
    // date the later stored first.
    TEST_F(EvaluationSearchTest, FindsEveryWordInAnyFieldNewestFirst)
    {
        struct Case {
            const char* text;
            std::vector<std::string> found;
        };
        const Case cases[] = {
            {"smith", {"MARY SMITH 2003-01-02", "JOHN SMITH 2002-03-15"}},
            {"john clerk", {"JOHN DOE 2002-03-15", "JOHN DOE 2001-12-31"}},
            {"  Doe   ", {"JOHN DOE 2002-03-15", "JOHN DOE 2001-12-31"}},
            {"c3l2", {"JOHN SMITH 2002-03-15", "JOHN DOE 2002-03-15"}},
            {"123456789", {"JOHN DOE 2002-03-15", "JOHN DOE 2001-12-31"}},
            {"*****6789", {}},
            {"john nurse", {}},
            {"",
                {"MARY SMITH 2003-01-02", "JOHN SMITH 2002-03-15", "JOHN DOE 2002-03-15",
                    "JOHN DOE 2001-12-31"}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            EXPECT_EQ(names(c.text), c.found);
        }
        EXPECT_EQ(findEvaluations(store, History::Primary, EvaluationSearch("")).damaged, 1u);
    }

    // Given an expanded history, we should show its code and letters.
    TEST_F(EvaluationSearchTest, ShowsExpandedEvaluations)
    {
        files.files["History2"] = "\"123456789\",\"C*L*I*P*\",\"C\",\"I\",\"03-15-2002\",\"JOHN DOE\"\r\n";
        const SearchResult result = findEvaluations(store, History::Expanded, EvaluationSearch("doe"));
        ASSERT_EQ(result.found.size(), 1u);
        const FoundEvaluation found = result.found[0];
        EXPECT_EQ(found.code, "C*L*I*P*");
        EXPECT_EQ(found.greatest, "C");
        EXPECT_EQ(found.secondary, "I");
    }

    // Given a profile with no secondary characteristic (stored as "" and 0),
    // we should show the greatest as letter and strength, the secondary as
    // nothing rather than " 0".
    TEST_F(EvaluationSearchTest, ShowsNoSecondaryCharacteristicAsNothing)
    {
        files.files["History"]
            = "\"111223333\",\"C3L3E1P1\",\"C\",3,\"\",0,4,2,\"12-27-2005\",\"ANN LEE\",\"CLERK\"\r\n";
        const SearchResult result = findEvaluations(store, History::Primary, EvaluationSearch("lee"));
        ASSERT_EQ(result.found.size(), 1u);
        EXPECT_EQ(result.found[0].greatest, "C 3");
        EXPECT_EQ(result.found[0].secondary, "");
    }

    // Given words and texts of letters that fold onto each other (in
    // Windows-1252: é/É, š/Š, ÿ/Ÿ) and bytes that only look alike to a bit
    // mask (@ and `), we should find each word exactly where comparing every
    // place byte by byte, upper-cased, finds it: at the start, across the
    // blocks the search tests at once, and at the very end.
    TEST(WordFinderTest, FindsAWordWhereverItStandsWhateverItsCase)
    {
        const std::string alphabet = "aAbB\xE9\xC9\x9A\x8A\xFF\x9F@`\n";
        std::uint32_t seed = 12345;
        auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
        for (int round = 0; round < 400; ++round) {
            std::string text(next() % 70, ' ');
            for (char& c : text)
                c = alphabet[next() % alphabet.size()];
            std::string word(1 + next() % 4, ' ');
            for (char& c : word)
                c = alphabet[next() % (alphabet.size() - 1)];
            const std::size_t from = text.empty() ? 0 : next() % text.size();
            std::size_t expected = std::string::npos;
            for (std::size_t at = from; at + word.size() <= text.size() && expected == std::string::npos;
                 ++at)
                if (upperCase(text.substr(at, word.size())) == upperCase(word))
                    expected = at;
            EXPECT_EQ(WordFinder(word).find(text, from), expected) << "round " << round;
        }
    }

    TEST(MaskedIdentifierTest, ShowsTheLastFourCharactersOnly)
    {
        EXPECT_EQ(maskedIdentifier("123456789"), "*****6789");
        EXPECT_EQ(maskedIdentifier("A1B2"), "A1B2");
        EXPECT_EQ(maskedIdentifier(""), "");
    }

} // namespace
} // namespace tav::test
