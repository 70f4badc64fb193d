/*
 * Serves the web pages through which an invited person answers a questionnaire. respond checks the
 * method, the path, a per-client limit on failed look-ups and the token's form. It then finds the
 * invitation by the token's digest and builds a Visit: a GET always shows the start page, while a
 * POST goes to post. post checks the form's check value, reads back the answers, works out the
 * page posted from and the button pressed, then shows the next page or stores the answers through
 * finish. Between requests nothing about a visit is kept: every answer and the current place
 * travel in hidden fields of each form, and only m_failures persists.
 */
#include "serve/AnswerPages.h"

#include "codec/Cp1252.h"
#include "expanded/ExpandedEval.h"
#include "jobmatch/JobMatch.h"
#include "operational/OperationalEval.h"
#include "platform/Secrets.h"
#include "primary/EMSResponse.h"
#include "respondent/RespondentView.h"
#include "stress/StressReport.h"

#include <algorithm>
#include <charconv>
#include <nettle/sha2.h>
#include <optional>

namespace tav {

// The same text answers an unknown path, a malformed token, an answered invitation and an expired
// one, so the reply does not tell them apart.
const char* const LinkNotValid = "This link is no longer valid. Please ask for a new one.";

namespace {

    constexpr std::string_view AnswerPath = "/answer/";
    constexpr std::size_t TokenDigits = 32;
    // How many clients' failed look-ups are remembered before those of
    // earlier minutes are let go.
    constexpr std::size_t RememberedClients = 4096;

    constexpr const char* PageOutOfDate = "This page is out of date. Please open your link again.";
    constexpr const char* TooManyTries = "Too many tries. Please wait a minute and try again.";
    constexpr const char* NotNow = "Something went wrong here. Please try again in a few minutes.";
    constexpr const char* NotKept
        = "Your answers could not be kept just now.  Please choose Finish again in a few minutes.";

    // Every page's look, built in: large answer buttons a finger can hit
    // (48 pixels at least), one column from 320 pixels wide, a focus ring
    // that shows, and text far darker than its ground.
    constexpr std::string_view Style
        = "html{font-family:system-ui,sans-serif;font-size:112.5%;line-height:1.5;color:#1a1a1a;"
          "background:#fff}"
          "body{margin:0;padding:1rem}"
          "main{max-width:40rem;margin:0 auto}"
          "main.all{max-width:60rem}"
          "h1{font-size:1.5rem;margin:.5rem 0 1rem}"
          "p{margin:.5rem 0}"
          ".lead{margin-bottom:0}"
          "progress{display:block;width:100%;height:1rem;margin-bottom:1rem}"
          ".answers{display:flex;flex-direction:column;gap:.6rem}"
          "button{font:inherit;min-height:48px;min-width:48px;padding:.6rem 1rem;border:2px solid #1f4e8c;"
          "border-radius:.4rem;background:#fff;color:#1f4e8c;cursor:pointer}"
          ".answers button{width:100%;text-align:left}"
          ".key{display:inline-block;min-width:1.5rem;font-weight:bold}"
          "button.main,button.chosen{background:#1f4e8c;color:#fff}"
          "button.link{border-color:transparent;text-decoration:underline;text-align:left}"
          "button:focus-visible,input:focus-visible{outline:3px solid #a34e00;outline-offset:2px}"
          ".nav{display:flex;justify-content:space-between;flex-wrap:wrap;gap:.6rem;margin-top:1.2rem}"
          ".wide{display:none}"
          "@media (min-width:60em){.wide{display:inline-block}}"
          "ul{list-style:none;padding:0}"
          "fieldset{border:1px solid #767676;border-radius:.4rem;margin:0 0 1rem;padding:.4rem 1rem}"
          "legend{font-weight:bold;padding:0 .3rem}"
          "label{display:inline-flex;align-items:center;gap:.4rem;min-height:48px;margin-right:1.2rem}"
          "input[type=radio]{width:1.4rem;height:1.4rem;margin:0}"
          ".nw{white-space:nowrap;margin-right:1rem}";

    // Where scripts run, a digit key answers as its button does; without
    // them the buttons do it all.
    constexpr std::string_view DigitKeys
        = "document.addEventListener('keydown',function(e){if(e.ctrlKey||e.altKey||e.metaKey)return;"
          "var b=document.querySelector('button[data-key=\"'+e.key+'\"]');"
          "if(b){e.preventDefault();b.click();}});";

    // The SHA-256 digest of text in base64, as a policy names a script or a
    // style by.
    std::string policyHash(std::string_view text)
    {
        sha256_ctx context;
        sha256_init(&context);
        sha256_update(&context, text.size(), reinterpret_cast<const std::uint8_t*>(text.data()));
        std::uint8_t digest[SHA256_DIGEST_SIZE];
        sha256_digest(&context, SHA256_DIGEST_SIZE, digest);
        static constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string out;
        // Hand-written base64. Each 3 digest bytes become 4 characters, so the 32 bytes make ten
        // full groups plus a last group of 2 bytes (left == 2). That last group ends in one "=",
        // giving 44 characters.
        for (std::size_t i = 0; i < SHA256_DIGEST_SIZE; i += 3) {
            const std::size_t left = SHA256_DIGEST_SIZE - i;
            const unsigned bits
                = (digest[i] << 16) | (left > 1 ? digest[i + 1] << 8 : 0) | (left > 2 ? digest[i + 2] : 0);
            out += Alphabet[(bits >> 18) & 63];
            out += Alphabet[(bits >> 12) & 63];
            out += left > 1 ? Alphabet[(bits >> 6) & 63] : '=';
            out += left > 2 ? Alphabet[bits & 63] : '=';
        }
        return "'sha256-" + out + "'";
    }

    // Nothing from anywhere else, and nothing inline but this page's own
    // style and script.
    const std::string& contentPolicy()
    {
        // Built once, on first use. The hashes are taken from the very Style and DigitKeys strings
        // that document() inlines, so a browser runs exactly those and blocks any other inline
        // code.
        static const std::string policy = "default-src 'none'; style-src " + policyHash(Style)
            + "; script-src " + policyHash(DigitKeys)
            + "; form-action 'self'; frame-ancestors 'none'; base-uri 'none'";
        return policy;
    }

    PageResponse page(int status, std::string body)
    {
        // Every page, error or not, carries the same headers; no-store keeps browsers and proxies
        // from keeping pages that hold a person's answers.
        return PageResponse {status,
            {{"Content-Type", "text/html; charset=utf-8"}, {"Content-Security-Policy", contentPolicy()},
                {"X-Content-Type-Options", "nosniff"}, {"Referrer-Policy", "no-referrer"},
                {"Cache-Control", "no-store"}, {"X-Frame-Options", "DENY"}},
            std::move(body)};
    }

    // UTF-8 text made safe between tags and inside quoted attributes.
    std::string escaped(std::string_view utf8)
    {
        std::string out;
        out.reserve(utf8.size());
        // Works byte by byte: the bytes of a multi-byte UTF-8 character are all 0x80 or above, so
        // they pass through untouched.
        for (char c : utf8) {
            switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
            }
        }
        return out;
    }

    // The program's own text (Windows-1252) as HTML.
    std::string html(std::string_view cp1252)
    {
        // The text is converted to UTF-8 before escaping, since the pages are sent as UTF-8.
        return escaped(cp1252ToUtf8(cp1252));
    }

    // A whole page around the content of its <main>.
    std::string document(std::string_view title, std::string_view content, bool digitKeys = false,
        std::string_view mainClass = {})
    {
        std::string out = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                          "<meta name=\"referrer\" content=\"no-referrer\">"
                          "<link rel=\"icon\" href=\"data:,\"><title>";
        // The title is inserted without escaping; every caller passes fixed text or digits.
        out += title;
        out += "</title><style>";
        out += Style;
        out += "</style></head>\n<body><main";
        if (!mainClass.empty())
            out += " class=\"" + std::string(mainClass) + "\"";
        out += ">\n";
        out += content;
        out += "</main>";
        // Only item pages ask for the script; the policy allows it wherever it appears, since it
        // names the script by hash.
        if (digitKeys) {
            out += "<script>";
            out += DigitKeys;
            out += "</script>";
        }
        out += "</body></html>\n";
        return out;
    }

    int hexValue(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // A form field's name or value: "+" for a space, %XX for a byte.
    std::string formDecoded(std::string_view text)
    {
        std::string out;
        out.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            // For example, "a%2Fb+c" decodes to "a/b c". A "%" not followed by two hex digits, as
            // in "%4", is kept as written.
            if (text[i] == '+') {
                out += ' ';
            } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0
                && hexValue(text[i + 2]) >= 0) {
                out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
                i += 2;
            } else {
                out += text[i];
            }
        }
        return out;
    }

    // The fields of a posted form; the first of a name counts.
    std::map<std::string, std::string> formFields(const PageRequest& request)
    {
        std::map<std::string, std::string> fields;
        // Any other content type yields no fields, so the check comparison in post fails and the
        // page answers 403.
        if (!request.contentType.starts_with("application/x-www-form-urlencoded"))
            return fields;
        const std::string_view body = request.body;
        // Using <= visits the piece after a trailing "&". Empty pieces such as the one in "a=1&&b"
        // are skipped, and a piece without "=" is a name with an empty value.
        for (std::size_t at = 0; at <= body.size();) {
            const std::size_t end = std::min(body.find('&', at), body.size());
            const std::string_view pair = body.substr(at, end - at);
            const std::size_t equals = pair.find('=');
            if (!pair.empty())
                fields.emplace(formDecoded(pair.substr(0, equals)),
                    equals == std::string_view::npos ? std::string() : formDecoded(pair.substr(equals + 1)));
            at = end + 1;
        }
        return fields;
    }

    std::optional<std::size_t> numberIn(const std::string& text)
    {
        std::size_t value = 0;
        const char* end = text.data() + text.size();
        // Only a whole string of decimal digits counts; "", " 3", "+3" and "3x" all give nullopt.
        if (text.empty() || std::from_chars(text.data(), end, value).ptr != end)
            return std::nullopt;
        return value;
    }

    // The person's first name, as people write it: "JOHN DOE" greets John.
    std::string firstName(const std::string& name)
    {
        const std::size_t start = name.find_first_not_of(' ');
        if (start == std::string::npos)
            return {};
        // With no later space, find gives npos, and substr then runs to the end of the name.
        std::string first = name.substr(start, name.find(' ', start) - start);
        for (std::size_t i = 1; i < first.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(first[i]);
            // Letters after the first are lowered: A-Z, Windows-1252 0xC0-0xDE except 0xD7 (the
            // multiplication sign), and 0x8A, 0x8C and 0x8E, which become 0x9A, 0x9C and 0x9E.
            if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
                first[i] = static_cast<char>(c + 0x20);
            else if (c == 0x8A || c == 0x8C || c == 0x8E)
                first[i] = static_cast<char>(c + 0x10);
            // Skipping the letter after a hyphen or apostrophe keeps it capital. "MARY-ANN" lowers
            // "ARY", reaches "-", skips "A" and lowers "NN", giving "Mary-Ann".
            if (c == '-' || c == '\'')
                ++i; // Mary-Ann, O'Neil
        }
        return first;
    }

    // The word of an answer (1 up); empty where there is none.
    std::string wordOf(const std::vector<std::string>& words, int value)
    {
        // Value 0 wraps to the largest size_t, so it also gives an empty word.
        const auto at = static_cast<std::size_t>(value - 1);
        return at < words.size() ? words[at] : std::string();
    }

    // An answer as it travels in the hidden field: a character an item.
    char answerCode(int answer)
    {
        // 0 to 9 travel as their digit and 10 as "a". "0" means unanswered, and readAnswers turns
        // the code back into numbers.
        return answer >= 10 ? 'a' : static_cast<char>('0' + answer);
    }

    // Where a page stands: the instructions, an item, the review of what is
    // unanswered, or every item on one page.
    enum class Step { Start, Item, Review, All };
    struct Place {
        Step step = Step::Start;
        std::size_t item = 0;
        // An item gone to from the review goes back to it once answered.
        bool backToReview = false;
    };

} // namespace

// Returns the first header whose name matches exactly, case included, or an empty string when none
// does.
std::string PageResponse::header(std::string_view name) const
{
    for (const auto& [field, value] : headers)
        if (field == name)
            return value;
    return {};
}

Questionnaire invitedQuestionnaire(InvitedForm form)
{
    switch (form) {
    case InvitedForm::Primary:
        return primaryQuestionnaire();
    case InvitedForm::Expanded:
        return expandedQuestionnaire();
    case InvitedForm::Stress:
        return stressQuestionnaire();
    case InvitedForm::Operational:
        return operationalQuestionnaire();
    case InvitedForm::Job:
        return jobQuestionnaire();
    }
    // An out-of-range form value gives an empty questionnaire, which respond answers with
    // LinkNotValid.
    return {};
}

// A live invitation and what the person has answered of it so far.
struct AnswerPages::Visit {
    // The digest of the link's token, which is what the store is looked up by.
    std::string key;
    Invitation invitation;
    Questionnaire questionnaire;
    // The value each of its forms carries back.
    std::string check;
    // One entry per item, with 0 meaning unanswered.
    std::vector<int> answers;

    std::size_t count() const { return questionnaire.items.size(); }
    std::vector<std::size_t> unanswered() const
    {
        std::vector<std::size_t> missing;
        for (std::size_t i = 0; i < answers.size(); ++i)
            if (answers[i] == 0)
                missing.push_back(i);
        return missing;
    }
    bool missesRequired() const
    {
        for (std::size_t i = 0; i < answers.size(); ++i)
            if (answers[i] == 0 && questionnaire.items[i].required)
                return true;
        return false;
    }
    // Reads the hidden field back; false when it is not this
    // questionnaire's.
    bool readAnswers(const std::string& code)
    {
        // A missing or empty field means nothing is answered yet.
        answers.assign(count(), 0);
        if (code.empty())
            return true;
        if (code.size() != count())
            return false;
        for (std::size_t i = 0; i < code.size(); ++i) {
            // A character below "0" gives a negative number, and any character other than "a"
            // above "9" gives more than 9. Both are refused, as is a digit above highestAnswer:
            // with a highest answer of 5, "7" fails.
            const int answer = code[i] == 'a' ? 10 : code[i] - '0';
            if (answer < 0 || answer > questionnaire.highestAnswer() || (answer > 9 && code[i] != 'a'))
                return false;
            answers[i] = answer;
        }
        return true;
    }

    // The form every page posts, with what it carries from page to page.
    std::string formStart(const Place& place) const
    {
        // The code always has one character per item; answers {3, 0, 10} travel as "30a".
        std::string code;
        for (int answer : answers)
            code += answerCode(answer);
        std::string at;
        switch (place.step) {
        case Step::Start:
            at = "start";
            break;
        case Step::Item:
            at = std::to_string(place.item + 1);
            break;
        case Step::Review:
            at = "review";
            break;
        case Step::All:
            at = "all";
            break;
        }
        return "<form method=\"post\"><input type=\"hidden\" name=\"check\" value=\"" + check
            + "\"><input type=\"hidden\" name=\"answers\" value=\"" + code
            + "\"><input type=\"hidden\" name=\"at\" value=\"" + at + "\">"
            + (place.backToReview ? "<input type=\"hidden\" name=\"back\" value=\"1\">" : "") + "\n";
    }

    std::string itemName(std::size_t item) const
    {
        return std::to_string(item + 1) + ". " + html(questionnaire.items[item].text);
    }

    // The instructions, a paragraph a line. A line of entries set apart by
    // wide gaps (the answer guide, "1-Not very   2-Just a little ...") wraps
    // between its entries only, never at an entry's hyphen.
    std::string instructions() const
    {
        std::string out;
        for (const std::string& line : questionnaire.instructions) {
            if (line.empty())
                continue;
            out += "<p>";
            std::size_t from = 0;
            // "1-Not very   2-Just a little" becomes two no-wrap spans. After each gap, all its
            // spaces are skipped before the next entry starts.
            for (std::size_t gap; (gap = line.find("   ", from)) != std::string::npos;) {
                out += "<span class=\"nw\">" + html(line.substr(from, gap - from)) + "</span> ";
                from = line.find_first_not_of(' ', gap);
                if (from == std::string::npos)
                    from = line.size();
            }
            // from is still 0 only when the line has no wide gap, and such a line is a plain
            // paragraph.
            out += (from == 0 ? html(line) : "<span class=\"nw\">" + html(line.substr(from)) + "</span>")
                + "</p>\n";
        }
        return out;
    }

    PageResponse startPage() const
    {
        const std::string name = firstName(invitation.name);
        std::string content = "<h1>Hello" + (name.empty() ? std::string() : ", " + html(name)) + ".</h1>\n";
        content += instructions();
        content += formStart({Step::Start});
        content
            += "<div class=\"nav\"><button name=\"go\" value=\"begin\" class=\"main\">Begin</button>"
               "<button name=\"go\" value=\"all\" class=\"wide link\">All items on one page</button></div>"
               "</form>\n";
        return page(200, document("Questionnaire", content));
    }

    PageResponse itemPage(const Place& place) const
    {
        const std::size_t item = place.item;
        const std::string progress = "Item " + std::to_string(item + 1) + " of " + std::to_string(count());
        std::string content = "<p id=\"progress\">" + progress + "</p><progress max=\""
            + std::to_string(count()) + "\" value=\"" + std::to_string(item + 1)
            + "\" aria-labelledby=\"progress\">" + progress + "</progress>\n";
        content += formStart(place);
        if (!questionnaire.lead.empty())
            content += "<p class=\"lead\">" + html(questionnaire.lead) + "</p>";
        content += "<h1 id=\"item\">" + html(questionnaire.items[item].text) + "</h1>\n";
        content += "<div class=\"answers\" role=\"group\" aria-labelledby=\"item\">\n";
        const std::vector<std::string>& words = questionnaire.wordsOf(item);
        // Each button's key is value % 10, so answer 10 is key "0"; DigitKeys clicks the button
        // whose data-key matches the digit typed.
        for (int value = 1; value <= questionnaire.highestAnswer(); ++value) {
            const std::string word = wordOf(words, value);
            const bool chosen = answers[item] == value;
            const std::string key = std::to_string(value % 10);
            content += "<button name=\"answer\" value=\"" + std::to_string(value) + "\" data-key=\"" + key
                + "\"" + (chosen ? " class=\"chosen\" aria-pressed=\"true\"" : "") + "><span class=\"key\">"
                + key + "</span> " + html(word) + (chosen ? " (your answer)" : "") + "</button>\n";
        }
        content += "</div>\n<div class=\"nav\">";
        // The first item has no Previous button.
        if (item > 0)
            content += "<button name=\"go\" value=\"previous\">Previous</button>";
        content += "<button name=\"go\" value=\"all\" class=\"wide link\">All items on one page</button>"
                   "<button name=\"go\" value=\"next\">Next</button></div></form>\n";
        return page(200, document(progress + " - Questionnaire", content, true));
    }

    // finish passes 503 and a note when the store fails; every other call takes the defaults.
    PageResponse reviewPage(int status = 200, const std::string& note = {}) const
    {
        const std::vector<std::size_t> missing = unanswered();
        std::string content = "<h1>Review</h1>\n";
        if (!note.empty())
            content += "<p role=\"alert\">" + html(note) + "</p>\n";
        // One of three texts: all answered, some required items missing, or only optional items
        // missing.
        content += "<p>"
            + html(missing.empty()
                    ? "You have answered every item.  Choose Finish to end, or Previous to look again."
                    : missesRequired() ? "These items have no answer yet.  Please answer them."
                                       : "These items have no answer yet.  Answer them, or choose Finish.")
            + "</p>\n";
        content += formStart({Step::Review});
        if (!missing.empty()) {
            content += "<ul>\n";
            for (std::size_t item : missing)
                content += "<li><button name=\"goto\" value=\"" + std::to_string(item + 1)
                    + "\" class=\"link\">" + itemName(item)
                    + (questionnaire.items[item].required ? "" : " (may be left out)") + "</button></li>\n";
            content += "</ul>\n";
        }
        content += "<div class=\"nav\"><button name=\"go\" value=\"previous\">Previous</button>"
                   "<button name=\"go\" value=\"all\" class=\"wide link\">All items on one page</button>"
                   "<button name=\"go\" value=\"finish\" class=\"main\">Finish</button></div></form>\n";
        return page(status, document("Review - Questionnaire", content));
    }

    PageResponse allPage() const
    {
        std::string content = "<h1>All items</h1>\n";
        content += instructions();
        content += formStart({Step::All});
        if (!questionnaire.lead.empty())
            content += "<p class=\"lead\">" + html(questionnaire.lead) + "</p>\n";
        for (std::size_t item = 0; item < count(); ++item) {
            const bool required = questionnaire.items[item].required;
            content += "<fieldset><legend>" + itemName(item) + "</legend>";
            const std::vector<std::string>& words = questionnaire.wordsOf(item);
            for (int value = 1; value <= questionnaire.highestAnswer(); ++value) {
                // Radio groups are named i1, i2 and so on, and post reads them back when "at" is
                // "all". The required attribute lets the browser hold back Finish, and
                // formnovalidate on "One item at a time" lets the person leave anyway.
                content += "<label><input type=\"radio\" name=\"i" + std::to_string(item + 1) + "\" value=\""
                    + std::to_string(value) + "\"" + (answers[item] == value ? " checked" : "")
                    + (required ? " required" : "") + "> " + std::to_string(value) + " "
                    + html(wordOf(words, value)) + "</label>";
            }
            content += "</fieldset>\n";
        }
        content += "<div class=\"nav\"><button name=\"go\" value=\"one\" formnovalidate>One item at a "
                   "time</button><button name=\"go\" value=\"finish\" class=\"main\">Finish</button></div>"
                   "</form>\n";
        return page(200, document("All items - Questionnaire", content, false, "all"));
    }

    PageResponse show(const Place& place) const
    {
        switch (place.step) {
        case Step::Start:
            return startPage();
        case Step::Item:
            return itemPage(place);
        case Step::Review:
            return reviewPage();
        case Step::All:
            return allPage();
        }
        // Reached only for a step value outside the enum.
        return startPage();
    }
};

AnswerPages::AnswerPages(InvitationStore& store, std::string secret, Questionnaires questionnaires)
    : m_store(store)
    , m_secret(std::move(secret))
    , m_questionnaires(std::move(questionnaires))
{
}

PageResponse AnswerPages::message(int status, std::string_view text)
{
    // The text goes through html(), so it is read as Windows-1252.
    return page(status, document("Questionnaire", "<p>" + html(text) + "</p>\n"));
}

bool AnswerPages::refused(const PageRequest& request) const
{
    const auto found = m_failures.find(request.client);
    // A minute is the first 16 characters of request.now. A client is refused only while its count
    // for the current minute has reached FailedLookupsPerMinute, so the next minute lets it in
    // again.
    return found != m_failures.end() && found->second.first == request.now.substr(0, 16)
        && found->second.second >= FailedLookupsPerMinute;
}

void AnswerPages::countFailure(const PageRequest& request)
{
    const std::string minute = request.now.substr(0, 16);
    // Room is made only when a new client would join a full map. Entries from other minutes go
    // first, and if the map is still full, everything is forgotten.
    if (m_failures.size() >= RememberedClients && !m_failures.contains(request.client)) {
        std::erase_if(m_failures, [&minute](const auto& entry) { return entry.second.first != minute; });
        // As many clients failing within one minute: forget them rather
        // than grow without end.
        if (m_failures.size() >= RememberedClients)
            m_failures.clear();
    }
    auto& [at, count] = m_failures[request.client];
    // A count from an earlier minute starts again from zero.
    if (at != minute) {
        at = minute;
        count = 0;
    }
    ++count;
}

PageResponse AnswerPages::respond(const PageRequest& request)
{
    const bool get = request.method == "GET" || request.method == "HEAD";
    const std::string_view path = request.path;
    const bool answerPath = path.starts_with(AnswerPath);
    if (!answerPath || (!get && request.method != "POST"))
        return message(404, LinkNotValid);
    // The limit is checked before the token's form or the store, so a refused client costs no
    // look-up.
    if (refused(request))
        return message(429, TooManyTries);

    // A token is 32 lower-case hex digits and nothing else: no escape, no
    // slash, no dots get as far as the store.
    const std::string_view token = path.substr(AnswerPath.size());
    const bool wellFormed = token.size() == TokenDigits
        && std::all_of(token.begin(), token.end(),
            [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
    Visit visit;
    bool answered = false;
    std::optional<Invitation> invitation;
    if (wellFormed) {
        // Only the token's digest reaches the store.
        visit.key = digestOf(token);
        // A store failure is a 503 whose trouble field carries the store's error, and it is not
        // counted against the client.
        if (Result looked = m_store.find(visit.key, invitation, answered); !looked) {
            PageResponse failed = message(503, NotNow);
            failed.trouble = looked.error();
            return failed;
        }
    }
    // A malformed token arrives here with no invitation and counts as a failed look-up, like
    // unknown, answered and expired links. Expiry is judged on the first 10 characters of now.
    if (!invitation || answered || invitation->expiredOn(request.now.substr(0, 10))) {
        countFailure(request);
        return message(404, LinkNotValid);
    }
    visit.invitation = std::move(*invitation);
    visit.questionnaire = m_questionnaires(visit.invitation.form);
    visit.check = digestOf(m_secret + ":" + visit.key);
    visit.answers.assign(visit.count(), 0);
    // A questionnaire with no items cannot be answered, so its link counts as invalid.
    if (visit.count() == 0)
        return message(404, LinkNotValid);
    // A GET always starts over at the start page, because answers given so far live only in the
    // posted forms.
    if (get)
        return visit.startPage();
    return post(visit, request);
}

PageResponse AnswerPages::post(Visit& visit, const PageRequest& request)
{
    std::map<std::string, std::string> fields = formFields(request);
    // operator[] turns a missing field into an empty string. A missing check therefore fails, and
    // a missing answers field reads as nothing answered.
    if (!sameSecret(fields["check"], visit.check) || !visit.readAnswers(fields["answers"]))
        return message(403, PageOutOfDate);

    const std::size_t count = visit.count();
    const int highest = visit.questionnaire.highestAnswer();
    Place place;
    const std::string& at = fields["at"];
    // "at" gives the page the form came from. An unknown value, or an item number outside 1 to
    // count, leaves the start place.
    if (at == "review") {
        place.step = Step::Review;
    } else if (at == "all") {
        place.step = Step::All;
    } else if (const auto item = numberIn(at); item && *item >= 1 && *item <= count) {
        place = {Step::Item, *item - 1, fields["back"] == "1"};
    }

    // Every item's own radio buttons speak for it.
    if (place.step == Step::All) {
        // On the all-items page, each item takes its radio value, and an unchecked or out-of-range
        // one sets it back to unanswered.
        for (std::size_t item = 0; item < count; ++item) {
            const auto value = numberIn(fields["i" + std::to_string(item + 1)]);
            visit.answers[item] = value && *value >= 1 && *value <= static_cast<std::size_t>(highest)
                ? static_cast<int>(*value)
                : 0;
        }
    }

    const std::string& go = fields["go"];
    const auto answer = numberIn(fields["answer"]);
    const auto target = numberIn(fields["goto"]);
    const auto toReviewOrNext = [&](std::size_t item) {
        // After the last item comes the review. With 3 items, item 0 leads to item 1, and item 2
        // leads to the review.
        return item + 1 < count ? Place {Step::Item, item + 1} : Place {Step::Review};
    };
    // An answer button wins over every other field, but only on an item page. An answer out of
    // range shows the same item again, unchanged.
    if (answer && place.step == Step::Item) {
        if (*answer < 1 || *answer > static_cast<std::size_t>(highest))
            return visit.show(place);
        visit.answers[place.item] = static_cast<int>(*answer);
        // An item reached from the review returns there once answered, rather than going on to the
        // next item.
        return visit.show(place.backToReview ? Place {Step::Review} : toReviewOrNext(place.item));
    }
    if (target && *target >= 1 && *target <= count)
        return visit.show({Step::Item, *target - 1, place.step == Step::Review});
    if (go == "begin")
        return visit.show({Step::Item, 0});
    if (go == "all")
        return visit.show({Step::All});
    if (go == "one") {
        const std::vector<std::size_t> missing = visit.unanswered();
        // "One item at a time" resumes at the first unanswered item, or at the first item when all
        // are answered.
        return visit.show({Step::Item, missing.empty() ? 0 : missing.front()});
    }
    if (go == "next" && place.step == Step::Item)
        return visit.show(toReviewOrNext(place.item));
    if (go == "previous") {
        if (place.step == Step::Review)
            return visit.show({Step::Item, count - 1});
        if (place.step == Step::Item && place.item > 0)
            return visit.show({Step::Item, place.item - 1});
    }
    // Finish is honoured only from the review or the all-items page.
    if (go == "finish" && (place.step == Step::Review || place.step == Step::All)) {
        // From every item on one page, anything left out is first shown.
        if (place.step == Step::All && !visit.unanswered().empty())
            return visit.show({Step::Review});
        return finish(visit, request);
    }
    // Any other combination shows the page posted from again, with the answers as read.
    return visit.show(place);
}

PageResponse AnswerPages::finish(Visit& visit, const PageRequest& request)
{
    if (visit.missesRequired())
        return visit.reviewPage();
    // This starts true, so only the store's own word that it took the answers leads to the
    // thank-you page.
    bool refusedAnswers = true;
    if (Result kept = m_store.receive(visit.key, {request.now, visit.answers}, refusedAnswers); !kept) {
        // The review is shown again with its form still carrying every answer, so choosing Finish
        // once more retries the store.
        PageResponse failed = visit.reviewPage(503, NotKept);
        failed.trouble = kept.error();
        return failed;
    }
    if (refusedAnswers)
        return message(404, LinkNotValid);
    return page(200,
        document("Thank you - Questionnaire", "<h1>Finished</h1>\n<p>" + html(RespondentThanks) + "</p>\n"));
}

} // namespace tav
