#include "jobmatch/JobItems.h"
#include "jobmatch/JobProfile.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

namespace tav::test {
namespace {

    // The job questionnaire's items of each letter, ranks 1 to 5, in the letter
    // order C, G, L, S, E, I, P, U.
    constexpr int ItemsByLetter[LetterCount][5] = {
        {7, 18, 21, 31, 34},
        {1, 5, 14, 25, 29},
        {2, 6, 17, 28, 32},
        {8, 12, 19, 23, 36},
        {10, 16, 24, 30, 38},
        {15, 20, 26, 33, 40},
        {3, 9, 13, 27, 37},
        {4, 11, 22, 35, 39},
    };

    // A form that holds only the job questionnaire's answer grid.
    class JobSheet : public Form {
    public:
        explicit JobSheet(Program& program)
            : Form(program, "JobSheet", "")
            , answers(*this, JobItemTable, [] {})
        {
        }
        // Types each letter's ratings into the boxes of that letter's items.
        void rate(const AnswerSheet& byLetter)
        {
            for (std::size_t letter = 0; letter < LetterCount; ++letter)
                for (std::size_t rank = 0; rank < 5; ++rank)
                    if (int value = byLetter[letter][rank])
                        answers.box(ItemsByLetter[letter][rank] - 1).setText(std::to_string(value));
        }
        AnswerGrid answers;
    };

    class JobItemsTest : public testing::Test {
    protected:
        TestProgram t;
        JobSheet sheet {t.program};
    };

    // Given ratings typed item by item, the grid should hand each to the box of the
    // item's letter and rank, and score them as a person's answers.
    TEST_F(JobItemsTest, RatingsReachTheirLettersAndScoreAsAnswers)
    {
        const AnswerSheet ratings {{{5, 4, 4, 5, 4}, {2, 1, 2, 1, 2}, {3, 3, 4, 2, 3}, {3, 2, 3, 2, 2},
            {1, 2, 1, 2, 1}, {4, 4, 5, 3, 4}, {3, 3, 3, 4, 3}, {2, 1, 3, 1, 2}}};
        sheet.rate(ratings);
        ASSERT_EQ(sheet.answers.answers(), ratings);
        ScoringResult result = scoreAnswers(sheet.answers.answers());
        ASSERT_EQ(result.verdict, ScoreVerdict::Scored);
        EXPECT_EQ(JobProfile::from(result.score, "CLERK").encode(),
            "\"C3L2I3P2\",\"C\",3,\"I\",3,4,2,\"CLERK\"\r\n");
    }

    // Given a job sheet, only the first boxes of L, P and E must be rated.
    TEST_F(JobItemsTest, OnlyItemsTwoThreeAndTenAreRequired)
    {
        AnswerSheet onlyRequired {};
        onlyRequired[L][0] = 3;
        onlyRequired[P][0] = 3;
        onlyRequired[E][0] = 3;
        sheet.rate(onlyRequired);
        EXPECT_TRUE(jobSheetComplete(sheet.answers.answers()));
        for (int item : {2, 3, 10}) {
            sheet.answers.clear();
            sheet.rate(onlyRequired);
            sheet.answers.box(item - 1).setText("");
            EXPECT_FALSE(jobSheetComplete(sheet.answers.answers())) << "item " << item;
        }
    }

} // namespace
} // namespace tav::test
