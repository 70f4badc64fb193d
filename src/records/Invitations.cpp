/*
 * Stores remote-questionnaire invitations and their returned answers as small "field=value" text
 * files in a folder beside the histories, and converts the dates those files carry. Each
 * invitation is a file named by its 64-hex-digit key, and its answers go in a sibling file with
 * the answers suffix, created at most once. keep writes the invitation, receive creates the
 * answers file only after find confirms an undecided, decodable invitation, received gathers
 * answered pairs for scoring, and settle deletes both files. makeInvitation draws the token and
 * keys the stored invitation by the token's digest, and invitationLink builds the address a person
 * opens.
 */
#include "records/Invitations.h"

#include "platform/Files.h"
#include "platform/HistoryFolder.h"
#include "platform/Secrets.h"

#include <algorithm>
#include <charconv>
#include <chrono>

namespace tav {
namespace {

    // Indexed by the InvitedForm value, so this list must follow the enum's order;
    // invitedFormNamed searches it for exact, case-sensitive names.
    constexpr std::string_view FormNames[] = {"primary", "expanded", "stress", "operational", "job"};

    // The value of "field=" on its own line of text; nullopt when missing.
    std::optional<std::string> field(std::string_view text, std::string_view name)
    {
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t end = text.find('\n', at);
            if (end == std::string_view::npos)
                end = text.size();
            const std::string_view line = text.substr(at, end - at);
            // The first line of the form "name=..." wins. The size check only ensures the '='
            // position exists, so "job=" yields an empty string rather than nullopt.
            if (line.size() > name.size() && line.starts_with(name) && line[name.size()] == '=')
                return std::string(line.substr(name.size() + 1));
            at = end + 1;
        }
        return std::nullopt;
    }

    // A value kept on one line: no line break may end it early.
    std::string oneLine(std::string value)
    {
        // Without this, a value such as "x\nexpires=..." would add a second field line, and
        // decode, which takes the first match, could read a field the caller never set.
        std::replace_if(
            value.begin(), value.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
        return value;
    }

    std::optional<std::chrono::year_month_day> dateOf(std::string_view mmddyyyy)
    {
        int month = 0;
        int day = 0;
        int year = 0;
        // Accepts exactly two digits, dash, two digits, dash, four digits: month first, then day,
        // then year.
        if (mmddyyyy.size() != 10 || mmddyyyy[2] != '-' || mmddyyyy[5] != '-')
            return std::nullopt;
        auto number = [&mmddyyyy](std::size_t at, std::size_t size, int& into) {
            const char* first = mmddyyyy.data() + at;
            // The parse must consume the whole slot, so a slot holding a stray character inside it
            // is rejected.
            return std::from_chars(first, first + size, into).ptr == first + size;
        };
        if (!number(0, 2, month) || !number(3, 2, day) || !number(6, 4, year))
            return std::nullopt;
        const std::chrono::year_month_day date {std::chrono::year {year},
            std::chrono::month {static_cast<unsigned>(month)}, std::chrono::day {static_cast<unsigned>(day)}};
        // Rejects calendar-impossible values such as month 13 or day 30 of February, which the
        // digit checks alone let through.
        if (!date.ok())
            return std::nullopt;
        return date;
    }

    std::string isoOf(const std::chrono::year_month_day& date)
    {
        char text[32];
        // Pads to a fixed width, so a month of 3 becomes "03" and the year is always four digits;
        // equal-width dates then compare correctly as strings.
        std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
            static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
        return text;
    }

} // namespace

std::string_view invitedFormName(InvitedForm form)
{
    return FormNames[static_cast<std::size_t>(form)];
}

std::optional<InvitedForm> invitedFormNamed(std::string_view name)
{
    for (InvitedForm form : EveryInvitedForm)
        if (invitedFormName(form) == name)
            return form;
    return std::nullopt;
}

std::string Invitation::encode() const
{
    return "form=" + std::string(invitedFormName(form)) + "\nidentifier=" + oneLine(identifier)
        + "\nname=" + oneLine(name) + "\njob=" + oneLine(job) + "\nmade=" + oneLine(made)
        + "\nexpires=" + oneLine(expires) + "\n";
}

std::optional<Invitation> Invitation::decode(std::string_view text)
{
    const auto formName = field(text, "form");
    const auto identifier = field(text, "identifier");
    const auto expires = field(text, "expires");
    // The form, identifier and expiry are required; name, job and made fall back to empty strings.
    if (!formName || !identifier || !expires)
        return std::nullopt;
    const auto form = invitedFormNamed(*formName);
    if (!form)
        return std::nullopt;
    return Invitation {*form, *identifier, field(text, "name").value_or(""), field(text, "job").value_or(""),
        field(text, "made").value_or(""), *expires};
}

std::string ReceivedAnswers::encode() const
{
    std::string text = "received=" + oneLine(received) + "\nanswers=";
    for (std::size_t i = 0; i < answers.size(); ++i)
        text += (i ? "," : "") + std::to_string(answers[i]);
    return text + "\n";
}

std::optional<ReceivedAnswers> ReceivedAnswers::decode(std::string_view text)
{
    const auto list = field(text, "answers");
    if (!list)
        return std::nullopt;
    ReceivedAnswers decoded {field(text, "received").value_or(""), {}};
    const std::string_view all = *list;
    // An empty list ("answers=") decodes to no answers. Otherwise each comma-separated piece must
    // be an integer from 0 to 10, and a single bad piece rejects the whole text: "3,,4" and "3,"
    // both fail on the empty piece.
    for (std::size_t at = 0; !all.empty();) {
        // find gives npos after the last comma, so the min turns it into the end of the list and
        // the last piece is read like the others.
        const std::size_t comma = std::min(all.find(',', at), all.size());
        const std::string_view number = all.substr(at, comma - at);
        int answer = 0;
        const char* end = number.data() + number.size();
        if (number.empty() || std::from_chars(number.data(), end, answer).ptr != end || answer < 0
            || answer > 10)
            return std::nullopt;
        decoded.answers.push_back(answer);
        if (comma == all.size())
            break;
        at = comma + 1;
    }
    return decoded;
}

bool invitationKey(std::string_view key)
{
    // Only lower-case hex is accepted, so a key in capitals names no invitation even when its
    // digits are the same.
    return key.size() == 64 && std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    });
}

FolderInvitationStore::FolderInvitationStore(Files& files, const std::string& historyFolder)
    : m_files(files)
    , m_historyFolder(historyFolder)
    , m_folder(historyFolder.empty() || historyFolder == "."
              ? std::string(InvitationsFolder)
              : historyFolder + (historyFolder.ends_with('/') ? "" : "/") + InvitationsFolder)
{
}

std::string FolderInvitationStore::pathOf(const std::string& name) const
{
    return m_folder + "/" + name;
}

Result FolderInvitationStore::keep(const std::string& key, const Invitation& invitation)
{
    if (!invitationKey(key))
        return Result::failure("An invitation's key is 64 hex digits.");
    // Never beside histories that are not there (a drive not mounted).
    if (Result checked = checkHistoryFolder(m_files, m_historyFolder); !checked)
        return checked;
    if (Result made = m_files.makeFolder(m_folder); !made)
        return made;
    bool existed = false;
    // createNew refuses to overwrite, so a second keep under the same key does not replace the
    // first invitation; its result is returned as it stands.
    return m_files.createNew(pathOf(key), invitation.encode(), existed);
}

Result FolderInvitationStore::find(const std::string& key, std::optional<Invitation>& found, bool& answered)
{
    found.reset();
    answered = false;
    // A malformed key is a lookup that finds nothing, not an error.
    if (!invitationKey(key))
        return Result::success();
    const std::string path = pathOf(key);
    const std::optional<std::string> text = m_files.read(path);
    if (!text) {
        const std::optional<std::string> why = m_files.whyNotReadable(path);
        // A reason from whyNotReadable means the file exists but cannot be read, which is a
        // failure. No reason is treated as no invitation under that key, so success is returned
        // with found empty.
        return why && !why->empty() ? Result::failure(path + ": " + *why) : Result::success();
    }
    // found stays empty when the file exists but does not decode.
    found = Invitation::decode(*text);
    answered = m_files.canRead(pathOf(key + AnswersSuffix));
    return Result::success();
}

Result FolderInvitationStore::receive(const std::string& key, const ReceivedAnswers& answers, bool& refused)
{
    std::optional<Invitation> invitation;
    bool answered = false;
    // refused starts true, so every early return below (a failed lookup, an unknown or undecodable
    // invitation, an answer already present) leaves the answers refused.
    refused = true;
    if (Result looked = find(key, invitation, answered); !looked)
        return looked;
    if (!invitation || answered)
        return Result::success();
    bool existed = false;
    Result stored = m_files.createNew(pathOf(key + AnswersSuffix), answers.encode(), existed);
    // The answers file appeared between find and createNew, meaning a concurrent receive won; this
    // call stays refused and reports success.
    if (existed)
        return Result::success();
    // Past this point refused mirrors whether storing the answers failed.
    refused = !stored;
    return stored;
}

Result FolderInvitationStore::received(std::vector<ReceivedSheet>& sheets, std::size_t& unreadable)
{
    sheets.clear();
    unreadable = 0;
    // No folder is no invitation yet; one this account may not read hides
    // answers that may be there.
    if (const auto why = m_files.whyNotReadable(m_folder); why && !why->empty())
        return Result::failure("Cannot read " + m_folder + ": " + *why);
    for (const std::string& name : m_files.filesIn(m_folder)) {
        if (!name.ends_with(AnswersSuffix))
            continue;
        const std::string key = name.substr(0, name.size() - std::string_view(AnswersSuffix).size());
        if (!invitationKey(key))
            continue;
        const auto invitationText = m_files.read(pathOf(key));
        const auto answersText = m_files.read(pathOf(name));
        auto invitation = invitationText ? Invitation::decode(*invitationText) : std::nullopt;
        auto answers = answersText ? ReceivedAnswers::decode(*answersText) : std::nullopt;
        // Answers whose invitation file is missing or damaged, or whose own text fails to decode,
        // are counted and left on disk.
        if (invitation && answers)
            sheets.push_back({key, std::move(*invitation), std::move(*answers)});
        else
            ++unreadable;
    }
    std::sort(sheets.begin(), sheets.end(), [](const ReceivedSheet& a, const ReceivedSheet& b) {
        // received is compared as a string, which is time order only for fixed-width, year-first
        // timestamps. Ties are broken by key, so the order is stable from call to call.
        return a.answers.received != b.answers.received ? a.answers.received < b.answers.received
                                                        : a.key < b.key;
    });
    return Result::success();
}

Result FolderInvitationStore::settle(const std::string& key)
{
    if (!invitationKey(key))
        return Result::success();
    // The invitation first: once it is gone, its answers name nothing.
    m_files.remove(pathOf(key));
    m_files.remove(pathOf(key + AnswersSuffix));
    // The results of remove are ignored; success depends only on the invitation file no longer
    // being readable.
    if (m_files.canRead(pathOf(key)))
        return Result::failure("Cannot remove " + pathOf(key));
    return Result::success();
}

std::vector<std::string> FolderInvitationStore::keysPicked(
    const std::function<bool(const Invitation&)>& picks)
{
    std::vector<std::string> keys;
    for (const std::string& name : m_files.filesIn(m_folder)) {
        // Only names that are exactly a key are taken, so the ".answers" files, being longer, are
        // passed over. Invitations that fail to decode are skipped without being counted.
        if (!invitationKey(name))
            continue;
        const auto text = m_files.read(pathOf(name));
        const auto invitation = text ? Invitation::decode(*text) : std::nullopt;
        if (invitation && picks(*invitation))
            keys.push_back(name);
    }
    return keys;
}

Result FolderInvitationStore::count(const std::function<bool(const Invitation&)>& picks, std::size_t& found)
{
    found = keysPicked(picks).size();
    return Result::success();
}

Result FolderInvitationStore::erase(const std::function<bool(const Invitation&)>& picks, std::size_t& removed)
{
    removed = 0;
    // Stops at the first key that cannot be settled, so removed then counts only the invitations
    // deleted before it.
    for (const std::string& key : keysPicked(picks)) {
        if (Result gone = settle(key); !gone)
            return gone;
        ++removed;
    }
    return Result::success();
}

Result makeInvitation(InvitationStore& store, const Invitation& invitation, MadeInvitation& made)
{
    const std::optional<std::string> token = randomToken();
    if (!token)
        return Result::failure("The system's random source gave no token.");
    // made is filled before keep runs, so it still holds the token and key when keep fails.
    made = {*token, digestOf(*token)};
    return store.keep(made.key, invitation);
}

std::string invitationLink(std::string_view serveAddress, std::string_view token)
{
    std::string address(serveAddress);
    // Strips every trailing slash, so a serve address ending in "//" still yields a single slash
    // before "answer".
    while (address.ends_with('/'))
        address.pop_back();
    return address + "/answer/" + std::string(token);
}

std::string daysAfter(std::string_view mmddyyyy, int days)
{
    const auto date = dateOf(mmddyyyy);
    if (!date)
        return {};
    // The arithmetic goes through sys_days, so month and year boundaries roll over: day 31 of a
    // 31-day month plus 1 becomes day 1 of the next month. A negative count moves backwards.
    return isoOf(std::chrono::year_month_day {std::chrono::sys_days {*date} + std::chrono::days {days}});
}

std::string isoDate(std::string_view mmddyyyy)
{
    const auto date = dateOf(mmddyyyy);
    return date ? isoOf(*date) : std::string {};
}

} // namespace tav
