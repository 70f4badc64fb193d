#pragma once

#include "questionnaire/Respondent.h"
#include "records/Invitations.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tav {

// One request as the server hands it over: all that a page depends on.
struct PageRequest {
    // "GET", "HEAD", "POST", ...
    std::string method;
    // The path as it came, still percent-encoded, without the query.
    std::string path;
    // A POST's type and body (a form: application/x-www-form-urlencoded).
    std::string contentType = {};
    std::string body = {};
    // Who asked: the client's address.
    std::string client = {};
    // The local time, "2026-12-14 05:40:02": its date tells whether a link
    // still answers, and answers are received at it.
    std::string now = {};
};

struct PageResponse {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // For the server's error stream, never for the person: why the answers
    // could not be kept. Empty when all went well.
    std::string trouble = {};

    // The value of a header, empty when it is not there.
    std::string header(std::string_view name) const;
};

// The questionnaire an invitation is answered on.
Questionnaire invitedQuestionnaire(InvitedForm form);

// How many look-ups of a link that answers nothing a client may make in a
// minute; after that its look-ups are refused (429) until the minute is out.
inline constexpr int FailedLookupsPerMinute = 20;

// "This link is no longer valid. Please ask for a new one."
extern const char* const LinkNotValid;

// The pages a person answers an invitation on, away from the office: the
// link "/answer/TOKEN" shows the instructions; from there one item a page,
// each answer a button, then a review of what is unanswered and Finish, which
// hands the answers to the store once. A wide screen may take every item on
// one page instead. Plain forms, no script and no cookie: the answers given
// so far travel with each page in a hidden field, so that nothing of a
// person's answers is held here between requests (nothing to lose on a
// restart, nothing for strangers to fill memory with) until they are
// received. Each form carries a check value made from the link's key and
// this run's secret; a post without it is refused.
//
// A link that is unknown, answered, or past its last day, and every other
// path, gets the same page, byte for byte, so that no one can tell one from
// another.
//
// Not for more than one thread at a time.
class AnswerPages {
public:
    using Questionnaires = std::function<Questionnaire(InvitedForm)>;

    // secret: this run's own, unguessable (see randomToken).
    AnswerPages(
        InvitationStore& store, std::string secret, Questionnaires questionnaires = invitedQuestionnaire);

    PageResponse respond(const PageRequest& request);

    // A page with one message, headed as every page is (the server's own
    // refusals: a body too large, a method it does not take).
    static PageResponse message(int status, std::string_view text);

private:
    struct Visit;

    PageResponse post(Visit& visit, const PageRequest& request);
    PageResponse finish(Visit& visit, const PageRequest& request);
    // Counts a failed look-up against the client, for the minute.
    void countFailure(const PageRequest& request);
    // Whether the client has had its share of failed look-ups this minute.
    bool refused(const PageRequest& request) const;

    InvitationStore& m_store;
    std::string m_secret;
    Questionnaires m_questionnaires;
    // Each client's failed look-ups: the minute ("2026-12-14 05:40") and how
    // many in it.
    std::map<std::string, std::pair<std::string, int>> m_failures;
};

} // namespace tav
