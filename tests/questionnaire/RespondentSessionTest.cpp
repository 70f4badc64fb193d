#include "questionnaire/Respondent.h"

#include <gtest/gtest.h>

namespace tav::test {
namespace {

    using std::chrono::milliseconds;

    Questionnaire threeItems(bool allowsEmpty)
    {
        Questionnaire q;
        q.instructions = {"On a scale of 1 to 5, indicate HOW WELL THE TERM DESCRIBES YOU AS A PERSON."};
        q.answerWords = {"Not very", "Just a little", "Somewhat", "Ordinarily", "Very"};
        q.items = {{"Ambitious", {}}, {"Patient", {}, !allowsEmpty},
            {"Which is most important?", {"QUALITY", "", "", "", "QUANTITY"}}};
        return q;
    }

    // A clock the test moves by hand.
    struct ManualClock {
        milliseconds now {1000};
        RespondentSession::Now source()
        {
            return [this] { return now; };
        }
    };

    // Given a person answering item after item, each answer should move on at
    // once, the last to the review, and Previous should let an earlier answer
    // be changed.
    TEST(RespondentSessionTest, AnswersMoveOnAndPreviousChangesAnEarlierOne)
    {
        RespondentSession session(threeItems(false));
        EXPECT_EQ(session.progress(), "Item 1 of 3");
        EXPECT_TRUE(session.answer(4));
        EXPECT_EQ(session.progress(), "Item 2 of 3");
        EXPECT_TRUE(session.answer(2));
        session.previous();
        session.previous();
        EXPECT_EQ(session.current(), 0U);
        session.previous(); // nothing before the first
        EXPECT_EQ(session.current(), 0U);
        EXPECT_TRUE(session.answer(5));
        EXPECT_EQ(session.current(), 1U);
        session.next();
        EXPECT_TRUE(session.answer(1));
        EXPECT_TRUE(session.reviewing());
        EXPECT_FALSE(session.answer(3)) << "no item is shown in the review";
        session.previous();
        EXPECT_EQ(session.current(), 2U) << "the review goes back to the last item";
        session.next();
        ASSERT_TRUE(session.finish());
        EXPECT_EQ(session.result().answers, (std::vector<int> {5, 2, 1}));
        EXPECT_FALSE(session.answer(3)) << "a finished questionnaire takes nothing more";
    }

    // Given a value outside the scale, nothing should change; an item's own
    // answer words should stand in for the questionnaire's.
    TEST(RespondentSessionTest, RefusesAnAnswerOffTheScale)
    {
        RespondentSession session(threeItems(false));
        EXPECT_FALSE(session.answer(0));
        EXPECT_FALSE(session.answer(6));
        EXPECT_EQ(session.current(), 0U);
        EXPECT_EQ(session.answeredCount(), 0U);
        EXPECT_EQ(session.questionnaire().wordsOf(0)[0], "Not very");
        EXPECT_EQ(session.questionnaire().wordsOf(2)[4], "QUANTITY");
    }

    // Given an item left unanswered, finishing should be refused where the
    // form needs that answer, and taken (with 0 for the item) where it does
    // not; the review lists the item, and going to it shows it.
    TEST(RespondentSessionTest, AnUnansweredItemBlocksFinishOnlyWhereEveryAnswerIsNeeded)
    {
        for (bool allowsEmpty : {false, true}) {
            RespondentSession session(threeItems(allowsEmpty));
            session.answer(3);
            session.next();
            session.answer(2);
            ASSERT_TRUE(session.reviewing());
            EXPECT_EQ(session.unanswered(), (std::vector<std::size_t> {1}));
            EXPECT_EQ(session.finish(), allowsEmpty);
            if (allowsEmpty) {
                EXPECT_EQ(session.result().answers, (std::vector<int> {3, 0, 2}));
                continue;
            }
            session.goTo(1);
            EXPECT_EQ(session.progress(), "Item 2 of 3");
            session.answer(5);
            session.goTo(2);
            session.next();
            EXPECT_TRUE(session.finish());
            EXPECT_EQ(session.result().answers, (std::vector<int> {3, 5, 2}));
        }
    }

    // Given the time the person spends, each item should count every visit
    // and the whole the time from the first item to Finish.
    TEST(RespondentSessionTest, KeepsTheTimeOfEachItemOverEveryVisit)
    {
        ManualClock clock;
        RespondentSession session(threeItems(false), clock.source());
        clock.now += milliseconds {3000};
        session.answer(4); // item 1: 3 s
        clock.now += milliseconds {500};
        session.previous(); // item 2: 0.5 s
        clock.now += milliseconds {1000};
        session.answer(2); // item 1 again: 1 s more
        clock.now += milliseconds {2000};
        session.answer(1); // item 2: 2 s more
        clock.now += milliseconds {700};
        session.answer(5); // item 3
        clock.now += milliseconds {4000}; // the review
        ASSERT_TRUE(session.finish());
        const RespondentTiming timing = session.result().timing;
        EXPECT_EQ(timing.perItem,
            (std::vector<milliseconds> {milliseconds {4000}, milliseconds {2500}, milliseconds {700}}));
        EXPECT_EQ(timing.total, milliseconds {11200});
    }

} // namespace
} // namespace tav::test
