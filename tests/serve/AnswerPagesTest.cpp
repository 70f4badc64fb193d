// Given an invitation answered through its pages, as a browser without
// scripts would, we should store exactly the answers given, once; let
// Previous change an answer and the review hold back a sheet that misses a
// required item; refuse a post without the page's check value; answer every
// link that answers nothing, and every other path, with the same bytes;
// head every page against framing, sniffing, caching and outside content;
// and show the person their first name and nothing else of the history.

#include "serve/AnswerPages.h"

#include "platform/Files.h"
#include "platform/Secrets.h"
#include "respondent/RespondentView.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <regex>

namespace tav {
namespace {

    constexpr const char* Now = "2026-12-14 10:00:00";

    // A form field as a browser sends it.
    std::string formEncoded(const std::string& text)
    {
        // Each byte except ASCII letters, digits, '-', '_' and '.' becomes '%' plus its high and
        // low hex digits, so '=' (0x3D) gives "%3D" and a space gives "%20", never '+'. Taking the
        // byte as unsigned char keeps bytes above 0x7F out of the negative range that isalnum must
        // not get.
        static constexpr char Hex[] = "0123456789ABCDEF";
        std::string out;
        for (unsigned char c : text) {
            if (std::isalnum(c) || c == '-' || c == '_' || c == '.')
                out += static_cast<char>(c);
            else
                out += std::string("%") + Hex[c >> 4] + Hex[c & 15];
        }
        return out;
    }

    std::string hidden(const std::string& body, const std::string& name)
    {
        // Only an input whose name attribute is followed directly by its value attribute matches.
        // The first match wins, and a page without one gives an empty string. The name goes into
        // the pattern unescaped, so it must be a plain word, as every caller's is.
        std::smatch match;
        const std::regex field("name=\"" + name + "\" value=\"([^\"]*)\"");
        return std::regex_search(body, match, field) ? match[1].str() : std::string();
    }

    // Every response must carry these headers. The policy has to allow styles only by hash and
    // name no 'unsafe' source. The body may hold neither "src=" nor "http" anywhere, so a page can
    // load nothing from outside.
    void expectHeaded(const PageResponse& response)
    {
        const std::string policy = response.header("Content-Security-Policy");
        for (const char* rule : {"default-src 'none'", "form-action 'self'", "frame-ancestors 'none'",
                 "base-uri 'none'", "style-src 'sha256-"})
            EXPECT_NE(policy.find(rule), std::string::npos) << rule;
        EXPECT_EQ(policy.find("unsafe"), std::string::npos);
        EXPECT_EQ(response.header("X-Content-Type-Options"), "nosniff");
        EXPECT_EQ(response.header("Referrer-Policy"), "no-referrer");
        EXPECT_EQ(response.header("Cache-Control"), "no-store");
        EXPECT_EQ(response.header("Content-Type"), "text/html; charset=utf-8");
        EXPECT_EQ(response.header("Set-Cookie"), "");
        // Everything built in: nothing fetched from anywhere.
        EXPECT_EQ(response.body.find("src="), std::string::npos);
        EXPECT_EQ(response.body.find("http"), std::string::npos);
        EXPECT_NE(response.body.find("<html lang=\"en\">"), std::string::npos);
    }

    class AnswerPagesTest : public ::testing::Test {
    public:
        // Members are built in declaration order: the scratch folder and files come first because
        // the store is given them, and the store comes before the pages that are given it.
        // Reordering these lines would hand over members not yet built.
        test::ScratchFolder scratch;
        DiskFiles files;
        FolderInvitationStore store {files, scratch.markedForHistories()};
        AnswerPages pages {store, "this run's secret"};
        // Every response, for the checks every one of them must pass.
        std::vector<PageResponse> seen;

        // A new invitation's link path.
        std::string invite(InvitedForm form = InvitedForm::Primary, std::string name = "JOHN DOE",
            std::string expires = "2026-12-28")
        {
            // Every invitation shares the same identifier, employer and creation time, and only
            // form, name and expiry vary. The returned path is "/answer/" followed by the token,
            // eight characters of prefix that substr(8) strips off again below.
            MadeInvitation made;
            EXPECT_TRUE(makeInvitation(
                store, {form, "123456789", name, "ZYGOTECH", "2026-12-14 05:40:02", expires}, made));
            return "/answer/" + made.token;
        }

        PageResponse ask(PageRequest request)
        {
            // A request can set its own client or time, as the rate-limit and expiry checks do,
            // and anything left empty gets the defaults. Each response is kept in seen so a test
            // can run expectHeaded over all of them at its end.
            if (request.client.empty())
                request.client = "192.0.2.1";
            if (request.now.empty())
                request.now = Now;
            seen.push_back(pages.respond(request));
            return seen.back();
        }
        // The request fields are positional: method, path, content type, body, client, time.
        PageResponse get(const std::string& path) { return ask({"GET", path}); }
        PageResponse post(const std::string& path, const std::string& body)
        {
            return ask({"POST", path, "application/x-www-form-urlencoded", body});
        }

        std::vector<ReceivedSheet> received()
        {
            std::vector<ReceivedSheet> sheets;
            std::size_t unreadable = 0;
            // Any unreadable stored sheet fails the test, so a count of sheets is never silently
            // short.
            EXPECT_TRUE(store.received(sheets, unreadable));
            EXPECT_EQ(unreadable, 0U);
            return sheets;
        }
    };

    // A person at a browser: the page shown last, and its buttons pressed.
    class Browser {
    public:
        // m_page is filled by a GET of m_path in the initializer list, which works only because
        // m_path is declared before m_page.
        Browser(AnswerPagesTest& test, std::string path)
            : m_test(test)
            , m_path(std::move(path))
            , m_page(test.get(m_path))
        {
        }
        const PageResponse& page() const { return m_page; }
        const std::string& body() const { return m_page.body; }
        // Presses the button name=value of the page's form, with any other
        // fields given (the radio buttons of the page of every item).
        const PageResponse& press(const std::string& name, const std::string& value,
            const std::vector<std::pair<std::string, std::string>>& more = {})
        {
            const std::string button = "name=\"" + name + "\" value=\"" + value + "\"";
            // A missing button is reported with the whole page, yet the post is still sent.
            EXPECT_NE(m_page.body.find(button), std::string::npos) << "no button " << button << " on\n"
                                                                   << body();
            std::string form;
            // A hidden field goes into the post only if the page names it. Its value is then
            // whatever hidden() finds, or empty, so a page holding check, at and answers posts,
            // for example, "check=…&answers=…&at=3&" and then the extra fields.
            for (const char* field : {"check", "answers", "at", "back"})
                if (m_page.body.find(std::string("name=\"") + field + "\"") != std::string::npos)
                    form += std::string(field) + "=" + formEncoded(hidden(m_page.body, field)) + "&";
            for (const auto& [field, chosen] : more)
                form += field + "=" + formEncoded(chosen) + "&";
            // The pressed button's own name=value always comes last. The reply replaces the page,
            // so every press after it works from the new page's fields.
            m_page = m_test.post(m_path, form + name + "=" + formEncoded(value));
            return m_page;
        }

    private:
        AnswerPagesTest& m_test;
        std::string m_path;
        PageResponse m_page;
    };

    TEST_F(AnswerPagesTest, AWholeQuestionnaireIsStoredExactlyAsAnsweredOnce)
    {
        const std::string path = invite();
        const Questionnaire q = invitedQuestionnaire(InvitedForm::Primary);
        Browser browser(*this, path);
        EXPECT_NE(browser.body().find("<h1>Hello, John.</h1>"), std::string::npos);
        // The answer guide wraps between its entries, never at a hyphen.
        EXPECT_NE(browser.body().find("<p><span class=\"nw\">1-Not very</span> <span class=\"nw\">2-Just a "
                                      "little</span> "),
            std::string::npos)
            << browser.body();
        EXPECT_NE(browser.body().find("<span class=\"nw\">5-Very</span></p>"), std::string::npos);
        browser.press("go", "begin");
        std::vector<int> given;
        for (std::size_t item = 0; item < q.items.size(); ++item) {
            const std::string progress
                = "Item " + std::to_string(item + 1) + " of " + std::to_string(q.items.size());
            EXPECT_NE(browser.body().find("<p id=\"progress\">" + progress + "</p>"), std::string::npos)
                << item;
            EXPECT_NE(browser.body().find("<progress max=\"" + std::to_string(q.items.size()) + "\" value=\""
                          + std::to_string(item + 1) + "\""),
                std::string::npos);
            // Answers cycle through 1 up to the highest answer. With five, items 0 to 4 get 1 to 5
            // and item 5 gets 1 again, so every answer value is used at least once.
            given.push_back(static_cast<int>(item % static_cast<std::size_t>(q.highestAnswer())) + 1);
            browser.press("answer", std::to_string(given.back()));
        }
        EXPECT_NE(browser.body().find("You have answered every item."), std::string::npos) << browser.body();
        EXPECT_TRUE(received().empty()) << "nothing is kept before Finish";

        // The review page is copied before Finish so that its check and answers can be posted
        // again below as a replayed Finish.
        const PageResponse finishedPage = browser.page();
        browser.press("go", "finish");
        EXPECT_EQ(browser.page().status, 200);
        EXPECT_NE(browser.body().find(RespondentThanks), std::string::npos);
        const std::vector<ReceivedSheet> sheets = received();
        ASSERT_EQ(sheets.size(), 1U);
        EXPECT_EQ(sheets[0].answers.answers, given);
        EXPECT_EQ(sheets[0].answers.received, Now);

        // The same Finish again, and the link itself: it answers no more.
        std::string again = "check=" + hidden(finishedPage.body, "check")
            + "&answers=" + hidden(finishedPage.body, "answers") + "&at=review&go=finish";
        // After one Finish, the replay and a plain GET of the link both get 404, and the single
        // stored sheet stays unchanged.
        EXPECT_EQ(post(path, again).status, 404);
        EXPECT_EQ(get(path).status, 404);
        EXPECT_EQ(received().size(), 1U);
        EXPECT_EQ(received()[0].answers.answers, given);
        for (const PageResponse& response : seen)
            expectHeaded(response);
    }

    TEST_F(AnswerPagesTest, PreviousGoesBackAndTheAnswerCanBeChanged)
    {
        Browser browser(*this, invite(InvitedForm::Stress));
        browser.press("go", "begin");
        browser.press("answer", "2");
        EXPECT_NE(browser.body().find("Item 2 of"), std::string::npos);
        browser.press("go", "previous");
        EXPECT_NE(browser.body().find("Item 1 of"), std::string::npos);
        EXPECT_NE(
            browser.body().find("aria-pressed=\"true\"><span class=\"key\">2</span>"), std::string::npos);
        EXPECT_NE(browser.body().find("(your answer)"), std::string::npos);
        EXPECT_EQ(browser.body().find("name=\"go\" value=\"previous\""), std::string::npos)
            << "nothing comes before the first item";
        browser.press("answer", "4");
        EXPECT_NE(browser.body().find("Item 2 of"), std::string::npos);
        // The answers field holds one digit per item: the first item now says 4, and the second,
        // not yet answered, says 0.
        EXPECT_EQ(hidden(browser.body(), "answers").substr(0, 2), "40");
    }

    // Stress items may all be left out; a job needs items 2, 3 and 10, and
    // Finish without them shows the review again, storing nothing.
    TEST_F(AnswerPagesTest, TheReviewHoldsBackAMissingRequiredItemOnly)
    {
        const std::string please = "These items have no answer yet.  Please answer them.";
        Browser job(*this, invite(InvitedForm::Job, ""));
        EXPECT_NE(job.body().find("<h1>Hello.</h1>"), std::string::npos);
        job.press("go", "begin");
        const std::size_t count = invitedQuestionnaire(InvitedForm::Job).items.size();
        // Pressing next once per item passes every item unanswered and lands on the review,
        // because after the last item next leads there.
        for (std::size_t item = 0; item < count; ++item)
            job.press("go", "next");
        EXPECT_NE(job.body().find(please), std::string::npos) << job.body();
        job.press("go", "finish");
        EXPECT_NE(job.body().find(please), std::string::npos);
        EXPECT_TRUE(received().empty());

        // An item gone to from the review comes back to it once answered.
        for (const char* item : {"2", "3", "10"}) {
            job.press("goto", item);
            EXPECT_NE(job.body().find("Item " + std::string(item) + " of"), std::string::npos);
            job.press("answer", "5");
            EXPECT_NE(job.body().find("<h1>Review</h1>"), std::string::npos);
        }
        EXPECT_NE(job.body().find("Answer them, or choose Finish."), std::string::npos);
        job.press("go", "finish");
        EXPECT_NE(job.body().find(RespondentThanks), std::string::npos);
        ASSERT_EQ(received().size(), 1U);
        // Indices 1, 2 and 9 are items 2, 3 and 10, and every other item is stored as 0.
        std::vector<int> expected(count, 0);
        expected[1] = expected[2] = expected[9] = 5;
        EXPECT_EQ(received()[0].answers.answers, expected);

        Browser stress(*this, invite(InvitedForm::Stress));
        stress.press("go", "begin");
        // Next then previous checks that going back and forth without answering stores nothing for
        // those items.
        stress.press("go", "next");
        stress.press("go", "previous");
        for (std::size_t item = 0; item < invitedQuestionnaire(InvitedForm::Stress).items.size(); ++item)
            stress.press("go", "next");
        EXPECT_NE(stress.body().find("Answer them, or choose Finish."), std::string::npos);
        stress.press("go", "finish");
        EXPECT_NE(stress.body().find(RespondentThanks), std::string::npos);
        // The total of two counts the job sheet stored above as well.
        EXPECT_EQ(received().size(), 2U);
    }

    TEST_F(AnswerPagesTest, EveryItemOnOnePageTakesTheRadioButtons)
    {
        Browser browser(*this, invite(InvitedForm::Job));
        browser.press("go", "all");
        EXPECT_NE(browser.body().find("<legend>10. "), std::string::npos);
        // Only required items carry the required attribute, so item 2 has it and item 1 does not.
        EXPECT_NE(browser.body().find("name=\"i2\" value=\"1\" required"), std::string::npos);
        EXPECT_EQ(browser.body().find("name=\"i1\" value=\"1\" required"), std::string::npos);
        // Item 10 left out: the review asks for it.
        browser.press("go", "finish", {{"i2", "4"}, {"i3", "1"}});
        EXPECT_NE(
            browser.body().find("These items have no answer yet.  Please answer them."), std::string::npos);
        EXPECT_TRUE(received().empty());

        browser.press("go", "all");
        // The page of every item shows again the answer already given to item 2.
        EXPECT_NE(browser.body().find("name=\"i2\" value=\"4\" checked"), std::string::npos);
        std::vector<std::pair<std::string, std::string>> every;
        const std::size_t count = invitedQuestionnaire(InvitedForm::Job).items.size();
        for (std::size_t item = 1; item <= count; ++item)
            every.emplace_back("i" + std::to_string(item), std::to_string(item % 3 + 1));
        browser.press("go", "finish", every);
        EXPECT_NE(browser.body().find(RespondentThanks), std::string::npos) << browser.body();
        ASSERT_EQ(received().size(), 1U);
        for (std::size_t item = 0; item < count; ++item)
            EXPECT_EQ(received()[0].answers.answers[item], static_cast<int>((item + 1) % 3 + 1));
    }

    TEST_F(AnswerPagesTest, EveryLinkThatAnswersNothingGetsTheSameBytes)
    {
        const std::string answered = invite();
        bool refused = true;
        // The store is keyed by digestOf of the token, not the token itself. Marking the
        // invitation answered here needs the digest, and a GET of the digest path must fail like
        // any unknown link.
        ASSERT_TRUE(store.receive(digestOf(answered.substr(8)), {Now, std::vector<int>(40, 1)}, refused));
        const std::string expired = invite(InvitedForm::Primary, "JOHN DOE", "2026-12-13");
        const std::string live = invite();
        std::string upper = live;
        // Only the token is upper-cased, from index 8 onward, to show that a token matches only in
        // its own case.
        std::transform(upper.begin() + 8, upper.end(), upper.begin() + 8, ::toupper);
        // A well-formed token that names no invitation sets the reference bytes that every other
        // refusal must equal.
        const PageResponse neutral = get("/answer/0123456789abcdef0123456789abcdef");
        EXPECT_EQ(neutral.status, 404);
        EXPECT_NE(neutral.body.find(LinkNotValid), std::string::npos);
        for (const PageRequest& request : std::vector<PageRequest> {
                 {"GET", answered},
                 {"GET", expired},
                 {"POST", expired, "application/x-www-form-urlencoded", "go=begin"},
                 {"GET", "/answer/../History"},
                 {"GET", "/answer/%2e%2e/History"},
                 {"GET", "/answer/..%2FHistory"},
                 {"GET", "/answer/" + live.substr(8, 16) + "%2F" + live.substr(24)},
                 {"GET", live + "/"},
                 {"GET", live + "/.."},
                 {"GET", upper},
                 {"GET", "/answer/" + digestOf(live.substr(8))},
                 {"GET", "/"},
                 {"GET", "/History"},
                 {"DELETE", live},
             }) {
            const PageResponse response = ask(request);
            // Status, headers and body must all equal the reference, so nothing in the reply shows
            // whether a link was used, expired or never existed.
            EXPECT_EQ(response.status, neutral.status) << request.path;
            EXPECT_EQ(response.headers, neutral.headers) << request.path;
            EXPECT_EQ(response.body, neutral.body) << request.path;
        }
        // The link still live answers all the same, the day it expires too.
        EXPECT_EQ(ask({"GET", live, "", "", "192.0.2.1", "2026-12-28 23:59:59"}).status, 200);
        for (const PageResponse& response : seen)
            expectHeaded(response);
    }

    TEST_F(AnswerPagesTest, APostWithoutThePagesCheckValueIsRefused)
    {
        const std::string path = invite(InvitedForm::Stress);
        const std::string other = invite(InvitedForm::Stress);
        Browser theirs(*this, other);
        const std::string theirCheck = hidden(theirs.body(), "check");
        Browser browser(*this, path);
        ASSERT_NE(theirCheck, hidden(browser.body(), "check"));
        // A missing check value, another invitation's check value and a made-up one each get 403
        // with no form. This holds both for Finish and for answering an item.
        for (const std::string& check : {std::string(), theirCheck, std::string("0")}) {
            for (const std::string& go : {std::string("at=review&go=finish"), std::string("at=1&answer=3")}) {
                const PageResponse refused = post(path, (check.empty() ? "" : "check=" + check + "&") + go);
                EXPECT_EQ(refused.status, 403) << check << " " << go;
                EXPECT_EQ(refused.body.find("<form"), std::string::npos);
            }
        }
        // Nor do answers that are not this questionnaire's get through.
        const std::string check = hidden(browser.body(), "check");
        const std::size_t count = invitedQuestionnaire(InvitedForm::Stress).items.size();
        // Too few answers, a digit above any answer, and a character that is no digit are each
        // refused even with the right check value.
        for (const std::string& answers :
            {std::string("123"), std::string(count, '9'), std::string(count, 'x')})
            EXPECT_EQ(post(path, "check=" + check + "&at=review&go=finish&answers=" + answers).status, 403)
                << answers;
        EXPECT_TRUE(received().empty());
        // A form that is no form at all has no check value either.
        EXPECT_EQ(ask({"POST", path, "text/plain", "check=" + check + "&go=begin"}).status, 403);
        // The refusals leave the invitation usable: a real press still gets a page.
        EXPECT_EQ(browser.press("go", "begin").status, 200);
        for (const PageResponse& response : seen)
            expectHeaded(response);
    }

    TEST_F(AnswerPagesTest, ThePersonSeesTheirFirstNameAndNothingElseOfTheHistory)
    {
        // "ZOË" in Windows-1252, with markup of its own to be shown as text.
        Browser browser(*this, invite(InvitedForm::Primary, "ZO\xCB<I> QUIXBY-WUMP"));
        // The person's first name is the first word only, with its remaining letters lower-cased.
        // Its text is turned into UTF-8, and its markup is escaped so that it shows as text.
        EXPECT_NE(browser.body().find("<h1>Hello, Zo\xC3\xAB&lt;i&gt;.</h1>"), std::string::npos)
            << browser.body();
        browser.press("go", "begin");
        browser.press("answer", "1");
        browser.press("go", "all");
        // No page shown, from greeting to the page of every item, may hold the identifier, the
        // rest of the name, the employer, the raw markup or the expiry.
        for (const PageResponse& response : seen)
            for (const char* secret : {"123456789", "QUIXBY", "WUMP", "ZYGOTECH", "<I>", "2026-12-28"})
                EXPECT_EQ(response.body.find(secret), std::string::npos) << secret;
    }

    // The folder's invitations, but answers that cannot be kept.
    class NoReceipts : public InvitationStore {
    public:
        // Every call is passed to the wrapped store except receive. receive marks the answers
        // refused and fails with a message naming a path, so the test can check that the path
        // stays off the page.
        explicit NoReceipts(InvitationStore& store)
            : m_store(store)
        {
        }
        Result keep(const std::string& key, const Invitation& invitation) override
        {
            return m_store.keep(key, invitation);
        }
        Result find(const std::string& key, std::optional<Invitation>& found, bool& answered) override
        {
            return m_store.find(key, found, answered);
        }
        Result receive(const std::string&, const ReceivedAnswers&, bool& refused) override
        {
            refused = true;
            return Result::failure("/srv/history/Invitations: disk full");
        }
        Result received(std::vector<ReceivedSheet>& sheets, std::size_t& unreadable) override
        {
            return m_store.received(sheets, unreadable);
        }
        Result settle(const std::string& key) override { return m_store.settle(key); }
        Result count(const std::function<bool(const Invitation&)>& picks, std::size_t& found) override
        {
            return m_store.count(picks, found);
        }
        Result erase(const std::function<bool(const Invitation&)>& picks, std::size_t& removed) override
        {
            return m_store.erase(picks, removed);
        }

    private:
        InvitationStore& m_store;
    };

    // Answers that cannot be kept stay with the page, to be finished again;
    // why is for the server's log, not for the page.
    TEST_F(AnswerPagesTest, AnswersThatCannotBeKeptStayOnThePage)
    {
        const std::string path = invite(InvitedForm::Stress);
        NoReceipts failing(store);
        AnswerPages failingPages(failing, "this run's secret");
        // The start page comes from the fixture's pages, and the failing pages get the same secret
        // string. The Finish below is expected to pass the check and fail only when it comes to
        // storing.
        const PageResponse start = get(path);
        const std::string answers(invitedQuestionnaire(InvitedForm::Stress).items.size(), '2');
        const PageResponse failed = failingPages.respond({"POST", path, "application/x-www-form-urlencoded",
            "check=" + hidden(start.body, "check") + "&answers=" + answers + "&at=review&go=finish",
            "192.0.2.1", Now});
        // 503 means keeping failed, not a refusal. The page keeps the answers in its hidden field
        // and offers Finish again, while the store's message goes only to trouble, for the log.
        EXPECT_EQ(failed.status, 503);
        expectHeaded(failed);
        EXPECT_NE(failed.body.find("could not be kept just now"), std::string::npos);
        EXPECT_EQ(hidden(failed.body, "answers"), answers);
        EXPECT_NE(failed.body.find("name=\"go\" value=\"finish\""), std::string::npos);
        EXPECT_EQ(failed.body.find("/srv"), std::string::npos);
        EXPECT_NE(failed.trouble.find("disk full"), std::string::npos);
        EXPECT_TRUE(received().empty());
    }

    TEST_F(AnswerPagesTest, TooManyFailedLookUpsFromOneClientAreRefusedForTheMinute)
    {
        const std::string live = invite();
        for (int i = 0; i < FailedLookupsPerMinute; ++i)
            EXPECT_EQ(get("/answer/" + std::string(32, 'a')).status, 404);
        const PageResponse refused = get(live);
        // Once the limit is reached, even a live link from that client gets 429 and no name.
        EXPECT_EQ(refused.status, 429);
        EXPECT_EQ(refused.body.find("John"), std::string::npos);
        expectHeaded(refused);
        // The count is per client and per minute, so another client, or the same client a minute
        // later, gets through.
        EXPECT_EQ(ask({"GET", live, "", "", "192.0.2.2"}).status, 200) << "another client";
        EXPECT_EQ(ask({"GET", live, "", "", "192.0.2.1", "2026-12-14 10:01:00"}).status, 200)
            << "the next minute";
    }

} // namespace
} // namespace tav
