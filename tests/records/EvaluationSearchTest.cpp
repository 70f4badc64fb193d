#include "records/EvaluationSearch.h"

#include "codec/Cp1252.h"
#include "support/Fakes.h"
#include "support/Records.h"

#include <gtest/gtest.h>

namespace tav::test {
namespace {

    std::string record(const std::string& id, const std::string& code, const std::string& date,
        const std::string& name, const std::string& job)
    {
        return Evaluation {id, name, date, job, profileOf(code)}.line();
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
        std::vector<std::string> names(
            const std::string& text, IdentifierWords identifiers = IdentifierWords::Whole)
        {
            std::vector<std::string> out;
            const SearchResult result
                = findEvaluations(store, History::Primary, EvaluationSearch(text, identifiers));
            for (std::size_t i = 0; i < result.found.size(); ++i)
                out.push_back(result.found[i].name + " " + result.found[i].date);
            return out;
        }

        MemoryFiles files;
        FolderHistoryStore store {files};
    };

    // Evaluations named "P0" ... in stored order (the memory store hands out
    // a line a run), each a day later than the one before, within a month.
    void addNumbered(MemoryHistoryStore& store, int n)
    {
        for (int i = 0; i < n; ++i) {
            const std::string day = (i % 28 < 9 ? "0" : "") + std::to_string(i % 28 + 1);
            store.primary.push_back(
                record("123456789", "C3L2I3P2", "03-" + day + "-2002", "P" + std::to_string(i), "CLERK"));
        }
    }

    // Given a watch, we should hand out the first screenful as soon as it is
    // found, in stored order, once only, and still list the whole newest
    // first; and stop at the next run once it says cancel.
    TEST(SearchWatchTest, HandsOutTheFirstScreenfulAndStopsWhenCancelled)
    {
        MemoryHistoryStore store;
        addNumbered(store, 40);
        std::vector<std::string> first;
        int told = 0;
        SearchWatch watch;
        watch.screenful = 3;
        watch.firstFound = [&](const FoundEvaluations& found) {
            ++told;
            for (std::size_t i = 0; i < found.size(); ++i)
                first.push_back(found[i].name);
        };
        const SearchResult whole = findEvaluations(store, History::Primary, EvaluationSearch("p"), watch);
        EXPECT_EQ(told, 1);
        EXPECT_EQ(first, (std::vector<std::string> {"P0", "P1", "P2"}));
        ASSERT_EQ(whole.found.size(), 40u);
        EXPECT_EQ(whole.found[0].name, "P27");
        EXPECT_FALSE(whole.cancelled);

        int asked = 0;
        watch.cancelled = [&asked] { return ++asked > 5; };
        const SearchResult stopped = findEvaluations(store, History::Primary, EvaluationSearch("p"), watch);
        EXPECT_TRUE(stopped.cancelled);
        EXPECT_EQ(stopped.found.size(), 4u); // the runs searched before the sixth ask
        EXPECT_EQ(asked, 6);
    }

    // Given more matches than one block of lines holds, all on one date, we
    // should read every line back whole and list the later stored first,
    // across the blocks.
    TEST(FoundEvaluationsTest, KeepsStoredOrderAcrossBlocks)
    {
        MemoryFiles files;
        FolderHistoryStore store {files};
        constexpr int Count = 15000; // about 1.3 MB of lines
        std::string& history = files.files["History"];
        for (int i = 0; i < Count; ++i)
            history += record("123456789", "C3L2I3P2", "03-15-2002", "P" + std::to_string(i), "CLERK");
        const SearchResult result = findEvaluations(store, History::Primary, EvaluationSearch(""));
        ASSERT_EQ(result.found.size(), std::size_t {Count});
        for (int i = 0; i < Count; ++i)
            ASSERT_EQ(result.found[static_cast<std::size_t>(i)].name, "P" + std::to_string(Count - 1 - i));
    }

    // Given a search, we should list every evaluation each of its words
    // stands in (in any field, whatever the case), newest first, and on one
    // date the later stored first; while identifiers are masked a word
    // matches one only as a whole, so no hidden character can be probed.
    TEST_F(EvaluationSearchTest, FindsEveryWordInAnyFieldNewestFirst)
    {
        constexpr auto Within = IdentifierWords::Within;
        struct Case {
            const char* text;
            std::vector<std::string> found;
            IdentifierWords identifiers = IdentifierWords::Whole;
        };
        const Case cases[] = {
            {"smith", {"MARY SMITH 2003-01-02", "JOHN SMITH 2002-03-15"}},
            {"john clerk", {"JOHN DOE 2002-03-15", "JOHN DOE 2001-12-31"}},
            {"  Doe   ", {"JOHN DOE 2002-03-15", "JOHN DOE 2001-12-31"}},
            {"c3l2", {"JOHN SMITH 2002-03-15", "JOHN DOE 2002-03-15"}},
            {"123456789", {"JOHN DOE 2002-03-15", "JOHN DOE 2001-12-31"}},
            {"*****6789", {}},
            {"23456789", {}},
            {"john 6789", {}},
            {"7", {}},
            {"john 23456789", {"JOHN DOE 2002-03-15", "JOHN DOE 2001-12-31"}, Within},
            {"7",
                {"MARY SMITH 2003-01-02", "JOHN SMITH 2002-03-15", "JOHN DOE 2002-03-15",
                    "JOHN DOE 2001-12-31"},
                Within},
            {"john nurse", {}},
            {"",
                {"MARY SMITH 2003-01-02", "JOHN SMITH 2002-03-15", "JOHN DOE 2002-03-15",
                    "JOHN DOE 2001-12-31"}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            EXPECT_EQ(names(c.text, c.identifiers), c.found);
        }
        EXPECT_EQ(findEvaluations(store, History::Primary, EvaluationSearch("")).damaged, 1u);
    }

    // Given an expanded history, we should show its code and letters.
    TEST_F(EvaluationSearchTest, ShowsExpandedEvaluations)
    {
        files.files["History2"] = ExpandedEvaluation {}.line();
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
        files.files["History"] = Evaluation {.id = "111223333",
            .name = "ANN LEE",
            .date = "12-27-2005",
            .profile = {"C3L3E1P1", "C", 3, "", 0, 4,
                2}}.line();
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
        // A view cut from a larger buffer: what stands past its end is not
        // in it, though the bytes are there to read.
        const std::string buffer = "xxxxxxxxxxxxxxxab";
        EXPECT_EQ(WordFinder("ab").find(std::string_view(buffer).substr(0, 16)), std::string::npos);
    }

    TEST(MaskedIdentifierTest, ShowsTheLastFourCharactersOnly)
    {
        EXPECT_EQ(maskedIdentifier("123456789"), "*****6789");
        EXPECT_EQ(maskedIdentifier("A1B2"), "A1B2");
        EXPECT_EQ(maskedIdentifier(""), "");
    }

} // namespace
} // namespace tav::test
