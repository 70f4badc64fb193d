/*
 * Keeps invitations and their received answers in one PostgreSQL table, through a PgConnection
 * made on first use together with the tables. Every call opens through begin(), which readies the
 * connection and schema and, when the opening step finds the connection closed without having
 * timed out, connects again and runs that step once more. Writes go through transaction(): BEGIN
 * through begin(), then the work, then COMMIT on its own, so a commit never answered is told apart
 * from one refused; any other failure is worded by refusal() and rolled back. Reads fetch the
 * Columns through readRows() and turn each row into an Invitation and, for answered ones,
 * ReceivedAnswers. A key that invitationKey() rejects never reaches the server: keep() fails on
 * it, and the other calls treat it as not found.
 */
#include "store/PostgresInvitationStore.h"

#include "store/HistoryTables.h"

#include <cctype>
#include <charconv>
#include <string_view>

namespace tav {
namespace {

    // The columns every reading of invitations gives, in this order.
    constexpr const char* Columns = "key, form, identifier, name, job, made, expires, received, answers";

    // Whether a failure is a sentence of the connection's own (which names
    // the database) rather than the server's words (which, by the server's
    // rules, begin in lower case).
    bool isSentence(const Result& failure)
    {
        return !failure.error().empty() && std::isupper(static_cast<unsigned char>(failure.error().front()));
    }

    std::string text(const PGresult* rows, int row, int column)
    {
        return std::string(PQgetvalue(rows, row, column), PQgetlength(rows, row, column));
    }

    // The invitation of a row read with Columns; nullopt for a form this
    // program does not know.
    std::optional<Invitation> invitationOf(const PGresult* rows, int row)
    {
        // Column 1 is the form; a form this program does not know gives nullopt, so count() and
        // erase() pass the row over and received() counts it as unreadable.
        const auto form = invitedFormNamed(text(rows, row, 1));
        if (!form)
            return std::nullopt;
        // Columns 2 to 6, in the order of Columns: identifier, name, job, made, expires.
        return Invitation {*form, text(rows, row, 2), text(rows, row, 3), text(rows, row, 4),
            text(rows, row, 5), text(rows, row, 6)};
    }

    // The answers of a row read with Columns, from the array's text
    // ("{5,0,10}"); nullopt for none, or for an answer no item has.
    std::optional<ReceivedAnswers> answersOf(const PGresult* rows, int row)
    {
        // Column 8 is NULL until the invitation is answered.
        if (PQgetisnull(rows, row, 8))
            return std::nullopt;
        const std::string array = text(rows, row, 8);
        // "{}" passes this test and gives an empty list of answers.
        if (array.size() < 2 || array.front() != '{' || array.back() != '}')
            return std::nullopt;
        // Column 7 holds the time received; the answers are parsed into the empty list below.
        ReceivedAnswers answers {text(rows, row, 7), {}};
        const char* at = array.data() + 1;
        const char* end = array.data() + array.size() - 1;
        // For "{5,0,10}", at starts on '5' and end on '}'; 5 is read and at skips the comma, then
        // 0, then 10 ends at end and the loop stops. A value outside 0..10, or anything other than
        // a comma after a number, rejects the whole row.
        while (at < end) {
            int answer = 0;
            const auto [next, error] = std::from_chars(at, end, answer);
            if (error != std::errc() || answer < 0 || answer > 10 || (next != end && *next != ','))
                return std::nullopt;
            answers.answers.push_back(answer);
            at = next == end ? end : next + 1;
        }
        return answers;
    }

    // The answers as an array's text for the server: "{5,0,10}".
    std::string arrayOf(const std::vector<int>& answers)
    {
        // An empty list gives "{}".
        std::string array = "{";
        for (std::size_t i = 0; i < answers.size(); ++i)
            array += (i ? "," : "") + std::to_string(answers[i]);
        return array + "}";
    }

} // namespace

PostgresInvitationStore::PostgresInvitationStore(std::string uri, TimeLimit limit)
    : m_uri(std::move(uri))
    , m_connection(std::make_unique<PgConnection>(m_uri, limit))
{
}

PostgresInvitationStore::~PostgresInvitationStore() = default;

std::string PostgresInvitationStore::name() const
{
    return "the invitations table of " + describeDatabase(m_uri);
}

Result PostgresInvitationStore::ready()
{
    return readyWithSchema(*m_connection, m_schemaReady);
}

Result PostgresInvitationStore::begin(const std::function<Result()>& first)
{
    const CallDeadline call(*m_connection);
    if (Result connected = ready(); !connected)
        return connected;
    Result outcome = first();
    // A failure on a connection that is still open, or one caused by the time limit, is returned
    // as it is; only a connection found broken gets a second try.
    if (!outcome && !m_connection->isOpen() && !m_connection->timedOut()) {
        outcome = ready();
        if (outcome)
            outcome = first();
    }
    return outcome;
}

Result PostgresInvitationStore::refusal(const Result& failure, const std::string& doing) const
{
    // The connection's own sentences already name the database and pass unchanged; grantRefusal
    // names the role when it lacks the right; anything else is the server's words wrapped in a
    // sentence.
    if (isSentence(failure))
        return failure;
    if (std::optional<Result> refused = grantRefusal(*m_connection, failure, doing))
        return *refused;
    return Result::failure("Cannot " + doing + " in " + name() + ": " + failure.error() + ".");
}

Result PostgresInvitationStore::transaction(const std::string& doing, const std::function<Result()>& work)
{
    // Opened where nothing is stored yet, so that a connection found broken
    // is made again; committed apart, so that a commit never answered is
    // told from one refused. All of it ends by one deadline.
    const CallDeadline call(*m_connection);
    Result outcome = begin([this] { return m_connection->run("BEGIN"); });
    if (outcome)
        outcome = work();
    if (outcome) {
        outcome = m_connection->run("COMMIT");
        if (!outcome && !m_connection->isOpen())
            return Result::failure(capitalised(m_connection->database()) + " did not confirm the commit to "
                + doing + " (" + outcome.error() + "), and whether it was done cannot be known now.");
    }
    if (!outcome) {
        // The failure is worded before the rollback, because refusal() must see it before anything
        // else runs on the connection.
        const Result why = refusal(outcome, doing);
        m_connection->rollback();
        return why;
    }
    return outcome;
}

Result PostgresInvitationStore::readRows(
    const char* rest, const std::vector<std::string>& params, PgResult& result)
{
    Result outcome = Result::success();
    // rest follows the table name, for example " WHERE key = $1", and params fills its
    // placeholders.
    result = m_connection->query(
        (std::string("SELECT ") + Columns + " FROM invitations" + rest).c_str(), params, outcome);
    return outcome;
}

Result PostgresInvitationStore::keep(const std::string& key, const Invitation& invitation)
{
    // Only keep() fails on a malformed key; the other calls return success with nothing done.
    if (!invitationKey(key))
        return Result::failure("An invitation's key is 64 hex digits.");
    return transaction("keep invitations", [&] {
        Result outcome = Result::success();
        // The insert runs inside transaction(), so a failure rolls it back and refusal() words it.
        m_connection->query("INSERT INTO invitations (key, form, identifier, name, job, made, expires) "
                            "VALUES ($1, $2, $3, $4, $5, $6, $7) RETURNING 1",
            {key, std::string(invitedFormName(invitation.form)), invitation.identifier, invitation.name,
                invitation.job, invitation.made, invitation.expires},
            outcome);
        return outcome;
    });
}

Result PostgresInvitationStore::find(const std::string& key, std::optional<Invitation>& found, bool& answered)
{
    found.reset();
    answered = false;
    // A malformed key looks the same to the caller as a key that is not stored.
    if (!invitationKey(key))
        return Result::success();
    PgResult row(nullptr, PQclear);
    if (Result outcome = begin([&] { return readRows(" WHERE key = $1", {key}, row); }); !outcome)
        return refusal(outcome, "read invitations");
    if (PQntuples(row.get()) == 0)
        return Result::success();
    // found stays empty for a form this program does not know, while answered is still taken from
    // column 8.
    found = invitationOf(row.get(), 0);
    answered = !PQgetisnull(row.get(), 0, 8);
    return Result::success();
}

Result PostgresInvitationStore::receive(const std::string& key, const ReceivedAnswers& answers, bool& refused)
{
    // refused starts true, so a malformed key or a failed transaction reports the answers as
    // refused.
    refused = true;
    if (!invitationKey(key))
        return Result::success();
    // Of two at once, the second waits for the first to commit and then
    // finds its answers there: no row changes.
    bool stored = false;
    const Result outcome = transaction("store answers", [&] {
        Result updated = Result::success();
        const PgResult row
            = m_connection->query("UPDATE invitations SET received = $2, answers = $3::smallint[] "
                                  "WHERE key = $1 AND answers IS NULL RETURNING 1",
                {key, answers.received, arrayOf(answers.answers)}, updated);
        // Exactly one row must change: the guard answers IS NULL leaves an invitation already
        // answered untouched, which is refused while the outcome is still success.
        stored = updated && PQntuples(row.get()) == 1;
        return updated;
    });
    refused = !outcome || !stored;
    return outcome;
}

Result PostgresInvitationStore::received(std::vector<ReceivedSheet>& sheets, std::size_t& unreadable)
{
    sheets.clear();
    unreadable = 0;
    PgResult rows(nullptr, PQclear);
    const Result outcome = begin([&] {
        // COLLATE "C" orders the received times bytewise, whatever the database's collation; key
        // breaks ties, so the order is stable.
        return readRows(" WHERE answers IS NOT NULL ORDER BY received COLLATE \"C\", key", {}, rows);
    });
    if (!outcome)
        return refusal(outcome, "read invitations");
    // A row with an unknown form or malformed answers is counted in unreadable rather than failing
    // the whole read.
    for (int row = 0; row < PQntuples(rows.get()); ++row) {
        auto invitation = invitationOf(rows.get(), row);
        auto answers = answersOf(rows.get(), row);
        if (invitation && answers)
            sheets.push_back({text(rows.get(), row, 0), std::move(*invitation), std::move(*answers)});
        else
            ++unreadable;
    }
    return Result::success();
}

Result PostgresInvitationStore::settle(const std::string& key)
{
    if (!invitationKey(key))
        return Result::success();
    // Deleting a key that is not stored still succeeds and removes nothing.
    return transaction("remove invitations", [&] {
        Result outcome = Result::success();
        m_connection->query("DELETE FROM invitations WHERE key = $1 RETURNING 1", {key}, outcome);
        return outcome;
    });
}

Result PostgresInvitationStore::count(const std::function<bool(const Invitation&)>& picks, std::size_t& found)
{
    found = 0;
    PgResult rows(nullptr, PQclear);
    if (Result outcome = begin([&] { return readRows("", {}, rows); }); !outcome)
        return refusal(outcome, "read invitations");
    // Rows of an unknown form are neither counted nor shown to picks.
    for (int row = 0; row < PQntuples(rows.get()); ++row)
        if (const auto invitation = invitationOf(rows.get(), row); invitation && picks(*invitation))
            ++found;
    return Result::success();
}

Result PostgresInvitationStore::erase(
    const std::function<bool(const Invitation&)>& picks, std::size_t& removed)
{
    removed = 0;
    std::size_t gone = 0;
    // The reading and the deleting share one transaction.
    const Result outcome = transaction("erase invitations", [&] {
        // Answers that come in between go with their invitation; one made in
        // between was not picked.
        PgResult rows(nullptr, PQclear);
        Result erased = readRows("", {}, rows);
        std::string keys = "{";
        // After a failed read no row is looked at; erased carries the failure out.
        for (int row = 0; erased && row < PQntuples(rows.get()); ++row)
            if (const auto invitation = invitationOf(rows.get(), row); invitation && picks(*invitation))
                keys += (keys.size() > 1 ? "," : "") + text(rows.get(), row, 0);
        keys += "}";
        // Longer than "{}" means at least one key was picked; with none, no DELETE is sent and
        // gone stays 0.
        if (erased && keys.size() > 2) {
            const PgResult deleted = m_connection->query(
                "DELETE FROM invitations WHERE key = ANY($1::text[]) RETURNING 1", {keys}, erased);
            // gone is the number of rows the DELETE returned.
            gone = erased ? static_cast<std::size_t>(PQntuples(deleted.get())) : 0;
        }
        return erased;
    });
    // removed is set only when the commit succeeded, so a failed erase reports none removed.
    if (outcome)
        removed = gone;
    return outcome;
}

} // namespace tav
