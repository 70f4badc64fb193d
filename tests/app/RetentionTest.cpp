// Given a retention period in Win.ini, the program should offer on start-up,
// once a day, to erase the evaluations kept longer, say how many, and erase
// them only when the operator agrees.

#include "app/MenuActions.h"
#include "support/Fakes.h"
#include "support/Records.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>

namespace tav::test {
namespace {

    std::string record(const std::string& date, const std::string& name)
    {
        return Evaluation {.name = name, .date = date}.line();
    }

    // Old is one day before the cutoff. The fixed clock's day is 03-15-2002, which is what the
    // test expects written to the day file, so a ten-year period gives a cutoff of 1992-03-15.
    // Only records before that date are erased, so "TEN YEARS TO THE DAY", dated exactly
    // 03-15-1992, is kept along with the 2001 record.
    const std::string Old = record("03-14-1992", "OLD");
    const std::string Kept = record("03-15-1992", "TEN YEARS TO THE DAY") + record("01-02-2001", "RECENT");
    // This single 1990 expanded record is what "1 expanded record" refers to. With 20 years the
    // cutoff becomes 1982-03-15, nothing in either history is older, and so no question is asked.
    const std::string OldExpanded
        = ExpandedEvaluation {.name = "OLD", .date = "06-30-1990", .result = {"G3L2", "G", "L"}}.line();

    // An empty answers list makes the choice dialog cancel, which keeps every record even though
    // the question was asked.
    struct Case {
        const char* what;
        const char* retention;
        std::vector<std::size_t> answers;
        const char* offeredBefore; // Retention.dat, or nullptr
        bool asked;
        bool erased;
    };

    class RetentionTest : public testing::TestWithParam<Case> { };

    TEST_P(RetentionTest, OffersOnceADayAndErasesOnlyWhenTold)
    {
        const Case& c = GetParam();
        TestProgram t;
        t.files.files["win/Win.ini"] = std::string("[Tavolin]\r\nRetentionYears=") + c.retention + "\r\n";
        t.files.files["History"] = Old + Kept;
        t.files.files["History2"] = OldExpanded;
        // The seeded day file decides whether today was already offered. "03-15-2002" matches
        // today and suppresses the question; "03-14-2002" is the day before and lets it through.
        if (c.offeredBefore)
            t.files.files[RetentionDayFile] = c.offeredBefore;
        t.ui.choiceAnswers = c.answers;
        t.start();

        // The question must appear exactly once; two questions would also count as a failure here.
        const bool asked = std::ranges::count(t.ui.events, "question Retention Period") == 1;
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(t.files.files["History"], c.erased ? Kept : Old + Kept);
        // After erasure History2 is empty, because its only record is older than the cutoff.
        EXPECT_EQ(t.files.files["History2"], c.erased ? "" : OldExpanded);
        if (c.erased) {
            EXPECT_EQ(t.ui.messages,
                std::vector<std::string> {
                    "Erased 1 primary record and 1 expanded record evaluated before 1992-03-15."});
            EXPECT_EQ(t.files.files["Erasures.log"], "\"2002-03-15 14:05:09\",\"before 1992-03-15\",1,1\r\n");
        } else {
            EXPECT_TRUE(t.ui.messages.empty());
            EXPECT_EQ(t.files.files.count("Erasures.log"), 0u);
        }
        // For the empty retention value the first character is zero, so the day file is not
        // checked.
        if (*c.retention) {
            EXPECT_EQ(t.files.files[RetentionDayFile], "03-15-2002") << "offered today";
        }
    }

    INSTANTIATE_TEST_SUITE_P(Retention, RetentionTest,
        testing::Values(Case {"erased when told", "10", {0}, nullptr, true, true},
            Case {"kept when cancelled", "10", {}, nullptr, true, false},
            Case {"not asked twice a day", "10", {0}, "03-15-2002", false, false},
            Case {"asked again the next day", "10", {0}, "03-14-2002", true, true},
            Case {"nothing older: not asked", "20", {0}, nullptr, false, false},
            Case {"no retention period: kept for ever", "", {0}, nullptr, false, false}),
        [](const auto& info) {
            // gtest test names must be alphanumeric (or underscores), so each description is
            // reduced to its letters and digits, for example "erasedwhentold".
            std::string name;
            for (char ch : std::string(info.param.what))
                if (std::isalnum(static_cast<unsigned char>(ch)))
                    name += ch;
            return name;
        });

} // namespace
} // namespace tav::test
