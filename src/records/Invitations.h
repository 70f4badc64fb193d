#pragma once

#include "platform/Result.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

class Files;

// The questionnaires a person may be invited to answer away from the office.
enum class InvitedForm { Primary, Expanded, Stress, Operational, Job };
inline constexpr InvitedForm EveryInvitedForm[] = {InvitedForm::Primary, InvitedForm::Expanded,
    InvitedForm::Stress, InvitedForm::Operational, InvitedForm::Job};

// "primary", "expanded", "stress", "operational", "job"
std::string_view invitedFormName(InvitedForm form);
std::optional<InvitedForm> invitedFormNamed(std::string_view name);

// Someone asked to answer one questionnaire through a link: who (as the
// form was filled in the office) and how long the link answers.
struct Invitation {
    InvitedForm form = InvitedForm::Primary;
    std::string identifier = {};
    std::string name = {};
    std::string job = {};
    // When it was made, "2026-12-14 05:40:02", and the last day the link
    // answers, "2026-12-28".
    std::string made = {};
    std::string expires = {};

    // As kept in a file: one "field=value" line each.
    std::string encode() const;
    static std::optional<Invitation> decode(std::string_view text);
    // Whether the link no longer answers on day ("2026-12-29").
    bool expiredOn(std::string_view day) const { return day > std::string_view(expires); }
    bool operator==(const Invitation&) const = default;
};

// What came back through the link: an answer for each item (0 for none),
// and when.
struct ReceivedAnswers {
    std::string received;
    std::vector<int> answers;

    std::string encode() const;
    static std::optional<ReceivedAnswers> decode(std::string_view text);
    bool operator==(const ReceivedAnswers&) const = default;
};

// An invitation answered and not yet scored in the office.
struct ReceivedSheet {
    std::string key;
    Invitation invitation;
    ReceivedAnswers answers;
};

// Where invitations and the answers that come back are kept, each under its
// key: the digest of its token (see digestOf), never the token, so that what
// is stored lets no one answer. Keys are 64 hex digits; any other key names
// no invitation.
class InvitationStore {
public:
    virtual ~InvitationStore() = default;

    // Keeps a new invitation, for good before it returns.
    virtual Result keep(const std::string& key, const Invitation& invitation) = 0;
    // The invitation under key, if there is one, and whether it was answered.
    virtual Result find(const std::string& key, std::optional<Invitation>& found, bool& answered) = 0;
    // Keeps the answers once: `refused` (and nothing stored) when the
    // invitation is unknown or was answered before; of two at once, one only
    // gets through.
    virtual Result receive(const std::string& key, const ReceivedAnswers& answers, bool& refused) = 0;
    // Every answered invitation still waiting to be scored, oldest first;
    // `unreadable` counts those whose invitation or answers cannot be read
    // (damaged by hand or by a disk), left where they are.
    virtual Result received(std::vector<ReceivedSheet>& sheets, std::size_t& unreadable) = 0;
    // Removes an invitation with its answers, once they are scored: its link
    // is then unknown.
    virtual Result settle(const std::string& key) = 0;
    // How many invitations picks picks.
    virtual Result count(const std::function<bool(const Invitation&)>& picks, std::size_t& found) = 0;
    // Removes every invitation (and its answers) picks picks; counts them.
    virtual Result erase(const std::function<bool(const Invitation&)>& picks, std::size_t& removed) = 0;
};

// Whether key can name an invitation: 64 lower-case hex digits.
bool invitationKey(std::string_view key);

// The folder store: the folder "Invitations" (made on the first invitation,
// shared as the folder it is in), a file per invitation named after its key,
// and its answers beside it in "KEY.answers", made once and only once.
class FolderInvitationStore : public InvitationStore {
public:
    // historyFolder: where the histories are (empty: the current folder).
    FolderInvitationStore(Files& files, const std::string& historyFolder);

    Result keep(const std::string& key, const Invitation& invitation) override;
    Result find(const std::string& key, std::optional<Invitation>& found, bool& answered) override;
    Result receive(const std::string& key, const ReceivedAnswers& answers, bool& refused) override;
    Result received(std::vector<ReceivedSheet>& sheets, std::size_t& unreadable) override;
    Result settle(const std::string& key) override;
    Result count(const std::function<bool(const Invitation&)>& picks, std::size_t& found) override;
    Result erase(const std::function<bool(const Invitation&)>& picks, std::size_t& removed) override;

    const std::string& folder() const { return m_folder; }

private:
    // The keys of the invitations picks picks.
    std::vector<std::string> keysPicked(const std::function<bool(const Invitation&)>& picks);
    std::string pathOf(const std::string& name) const;

    Files& m_files;
    std::string m_historyFolder;
    std::string m_folder;
};

inline constexpr const char* InvitationsFolder = "Invitations";
inline constexpr const char* AnswersSuffix = ".answers";
inline constexpr int DefaultInvitationDays = 14;

// A new invitation: its token (for the link, shown once and kept nowhere)
// and the invitation kept under the token's digest.
struct MadeInvitation {
    std::string token;
    std::string key;
};
Result makeInvitation(InvitationStore& store, const Invitation& invitation, MadeInvitation& made);

// The link a person opens: the address people reach the server at, then
// "/answer/" and the token.
std::string invitationLink(std::string_view serveAddress, std::string_view token);

// The day `days` after today, both as dates: today as the program's clock
// gives it (mm-dd-yyyy), the result as yyyy-mm-dd; empty for a date that is none.
std::string daysAfter(std::string_view mmddyyyy, int days);
// A clock's date (mm-dd-yyyy) as yyyy-mm-dd; empty for a date that is none.
std::string isoDate(std::string_view mmddyyyy);

} // namespace tav
