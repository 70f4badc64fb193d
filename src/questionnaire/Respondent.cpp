/*
 * Tracks one person's pass through a questionnaire as a state machine: items in turn, then a
 * review, then finished. Every move calls leaveItem, which adds the time since m_shownAt to the
 * item being left. While reviewing or finished nothing is added, so time on the review counts in
 * no item. answer, previous, next and goTo move m_current and the review flags. finish stops the
 * clock once no required item is empty, and result hands back the answers with their timings.
 */
#include "questionnaire/Respondent.h"

#include <algorithm>

namespace tav {

const char* const EveryItemWanted = "Please answer every item before you finish.";

const std::vector<std::string>& Questionnaire::wordsOf(std::size_t item) const
{
    const std::vector<std::string>& own = items[item].answerWords;
    return own.empty() ? answerWords : own;
}

RespondentSession::RespondentSession(Questionnaire questionnaire, Now now)
    : m_questionnaire(std::move(questionnaire))
    , m_now(now ? std::move(now) : [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    })
    , m_answers(m_questionnaire.items.size(), 0)
{
    m_timing.perItem.assign(m_answers.size(), std::chrono::milliseconds {0});
    m_started = m_now();
    m_shownAt = m_started;
    // A questionnaire without items opens straight on the review.
    m_reviewing = m_answers.empty();
}

std::string RespondentSession::progress() const
{
    // m_current is 0-based, so the first of 40 items reads "Item 1 of 40".
    return "Item " + std::to_string(m_current + 1) + " of " + std::to_string(itemCount());
}

std::size_t RespondentSession::answeredCount() const
{
    return static_cast<std::size_t>(
        std::count_if(m_answers.begin(), m_answers.end(), [](int a) { return a != 0; }));
}

void RespondentSession::leaveItem()
{
    const std::chrono::milliseconds now = m_now();
    // Example: an item shown at 1000 ms and left at 4500 ms gains 3500 ms, and a later visit adds
    // to that.
    if (!m_reviewing && !m_finished)
        m_timing.perItem[m_current] += now - m_shownAt;
    m_shownAt = now;
}

bool RespondentSession::answer(int value)
{
    if (m_reviewing || m_finished || value < 1 || value > m_questionnaire.highestAnswer())
        return false;
    m_answers[m_current] = value;
    // An item reached by goTo from the review goes back there after one answer instead of moving
    // on.
    if (m_backToReview) {
        leaveItem();
        m_reviewing = true;
        m_backToReview = false;
    } else {
        next();
    }
    return true;
}

void RespondentSession::previous()
{
    if (m_finished || (!m_reviewing && m_current == 0))
        return;
    leaveItem();
    m_backToReview = false;
    if (m_reviewing)
        m_reviewing = false;
    else
        --m_current;
}

void RespondentSession::next()
{
    if (m_finished || m_reviewing)
        return;
    leaveItem();
    m_backToReview = false;
    if (m_current + 1 < itemCount())
        ++m_current;
    else
        m_reviewing = true;
}

void RespondentSession::goTo(std::size_t item)
{
    if (m_finished || item >= itemCount())
        return;
    leaveItem();
    // m_backToReview records whether the jump came from the review; previous and next clear it.
    m_backToReview = m_reviewing;
    m_reviewing = false;
    m_current = item;
}

std::vector<std::size_t> RespondentSession::unanswered() const
{
    std::vector<std::size_t> items;
    for (std::size_t i = 0; i < m_answers.size(); ++i)
        if (m_answers[i] == 0)
            items.push_back(i);
    return items;
}

bool RespondentSession::missesRequired() const
{
    for (std::size_t i = 0; i < m_answers.size(); ++i)
        if (m_answers[i] == 0 && m_questionnaire.items[i].required)
            return true;
    return false;
}

bool RespondentSession::finish()
{
    if (m_finished)
        return true;
    if (missesRequired())
        return false;
    leaveItem();
    // total runs from construction to finish, so it includes review time that no item's count
    // holds.
    m_timing.total = m_now() - m_started;
    m_finished = true;
    m_reviewing = false;
    return true;
}

RespondentAnswers RespondentSession::result() const
{
    return {m_answers, m_timing};
}

} // namespace tav
