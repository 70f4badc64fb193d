#include "store/PostgresHistoryStore.h"

#include "records/Identifier.h"
#include "store/HistoryStores.h"
#include "store/HistoryTables.h"
#include "store/PgConnection.h"
#include "store/PgCopyBlocks.h"

#include <cctype>
#include <string_view>

namespace tav {
namespace {

    // Vacuuming reads all of both tables: it may take this many times the
    // time limit.
    constexpr int VacuumTimes = 10;

    // Whether a failure is a sentence of the connection's own (which names
    // the database) rather than the server's words (which, by the server's
    // rules, begin in lower case).
    bool isSentence(const Result& failure)
    {
        return !failure.error().empty() && std::isupper(static_cast<unsigned char>(failure.error().front()));
    }

    std::string records(std::size_t count)
    {
        return count == 1 ? "the record" : "the " + std::to_string(count) + " records";
    }

} // namespace

PostgresHistoryStore::PostgresHistoryStore(std::string uri, TimeLimit limit)
    : m_uri(std::move(uri))
    , m_limit(limit)
    , m_connection(std::make_unique<PgConnection>(m_uri, limit))
    , m_spare(std::make_shared<SpareConnection>())
{
}

PostgresHistoryStore::~PostgresHistoryStore() = default;

void PostgresHistoryStore::setTimeLimit(TimeLimit limit)
{
    m_limit = limit;
    m_connection->setTimeLimit(limit);
}

std::string PostgresHistoryStore::name(History history) const
{
    return std::string("the ") + tableName(history) + " table of " + describeDatabase(m_uri);
}

std::string PostgresHistoryStore::notStored(History history, const Result& result) const
{
    // A commit the database never confirmed may have stored the record: the
    // store's own words say what to do, and "nothing was stored" would lie.
    if (outcomeUnknown(result.error()))
        return "The evaluation may or may not be stored in " + name(history) + ": " + result.error();
    return "The evaluation could not be stored in " + name(history) + " (" + result.error()
        + ").  Nothing was stored.  Please check the connection to the database and try again.";
}

std::string PostgresHistoryStore::takeNotice()
{
    return std::exchange(m_notice, {});
}

Result PostgresHistoryStore::ready()
{
    return readyWithSchema(*m_connection, m_schemaReady);
}

Result PostgresHistoryStore::refusal(const Result& failure, const std::string& doing) const
{
    return grantRefusal(*m_connection, failure, doing).value_or(failure);
}

std::string PostgresHistoryStore::unreadable(History history, const Result& failure) const
{
    if (isSentence(failure))
        return failure.error();
    return capitalised(name(history)) + " cannot be read: " + failure.error() + ".";
}

template <class First> Result PostgresHistoryStore::begin(First first)
{
    if (Result connected = ready(); !connected)
        return connected;
    Result outcome = first();
    if (!outcome && !m_connection->isOpen() && !m_connection->timedOut()) {
        outcome = ready();
        if (outcome)
            outcome = first();
    }
    return outcome;
}

std::unique_ptr<LineBlocks> PostgresHistoryStore::listing(
    History history, const std::string& command, bool inIndexOrder)
{
    // The tables are made, if need be, on the store's own connection; that
    // and the listing's own connection share the call's deadline.
    const Deadline deadline = std::chrono::steady_clock::now() + m_limit;
    {
        const CallDeadline call(*m_connection, deadline);
        if (Result connected = ready(); !connected)
            return std::make_unique<FailedBlocks>(unreadable(history, connected));
    }
    std::unique_ptr<PgConnection> connection = std::exchange(*m_spare, nullptr);
    if (!connection)
        connection = std::make_unique<PgConnection>(m_uri);
    connection->setTimeLimit(m_limit);
    auto blocks = std::make_unique<PgCopyBlocks>(std::move(connection), m_spare, name(history));
    if (Result opened = blocks->open(command, inIndexOrder, deadline); !opened)
        return std::make_unique<FailedBlocks>(unreadable(history, opened));
    if (blocks->empty())
        return nullptr;
    return blocks;
}

std::unique_ptr<LineBlocks> PostgresHistoryStore::lines(History history)
{
    return listing(history, listingCommand(history), true);
}

std::unique_ptr<LineBlocks> PostgresHistoryStore::linesHolding(
    History history, const std::vector<std::string>& words)
{
    const std::vector<std::string> patterns = wordPatterns(words);
    if (patterns.empty())
        return lines(history);
    return listing(history, holdingCommand(history, patterns), false);
}

std::unique_ptr<LineBlocks> PostgresHistoryStore::linesFor(History history, std::string_view idKey)
{
    // Fewer characters than a key has may match any number of records: they
    // are read as a listing is, and the caller's decoding sorts them out.
    if (idKey.size() < IdentifierLength)
        return lines(history);
    const std::vector<std::string> key {std::string(idKey.substr(0, IdentifierLength))};
    const CallDeadline call(*m_connection);
    PgResult rows(nullptr, PQclear);
    Result outcome = begin([&] {
        Result queried = Result::success();
        rows = m_connection->query(linesForCommand(history), key, queried);
        return queried;
    });
    if (!outcome)
        return std::make_unique<FailedBlocks>(unreadable(history, outcome));
    return std::make_unique<HeldBlocks>(linesOf(rows.get()));
}

Result PostgresHistoryStore::append(History history, const std::string& line)
{
    return store(history, std::span(&line, 1));
}

Result PostgresHistoryStore::appendBatch(History history, const std::vector<std::string>& lines)
{
    return store(history, lines);
}

Result PostgresHistoryStore::storeOnce(History history, const std::string& rows, Commit& commit)
{
    // The lock opens the transaction; the rows and the commit follow. A
    // failure before the commit stores nothing.
    commit = Commit::NotStored;
    Result outcome = begin([&] { return lockForAppending(*m_connection, history); });
    if (outcome) {
        outcome = m_connection->copyIn(copyCommand(history), rows);
        if (!outcome && m_connection->failureState() == "23505")
            commit = Commit::KeysTaken;
        if (!outcome)
            outcome = refusal(outcome, std::string("store records in ") + tableName(history));
    }
    if (outcome) {
        outcome = m_connection->commit();
        // Sent, and then no answer: the server may have committed or not.
        if (!outcome && !m_connection->isOpen())
            commit = Commit::Unknown;
    }
    if (outcome)
        commit = Commit::Stored;
    else
        m_connection->rollback();
    return outcome;
}

PostgresHistoryStore::Stored PostgresHistoryStore::keysStored(
    History history, const std::vector<std::string>& keys, Result& why)
{
    std::string array = "{";
    for (const std::string& key : keys)
        array += (array.size() > 1 ? "," : "") + key;
    array += "}";
    PgResult count(nullptr, PQclear);
    const Result outcome = begin([&] {
        Result queried = Result::success();
        count = m_connection->query(keysStoredCommand(history), {array}, queried);
        return queried;
    });
    if (!outcome) {
        why = outcome;
        return Stored::Unknown;
    }
    // A commit stores all of its rows or none; one found says it was made
    // (an erasure since may have taken others).
    return std::string_view(PQgetvalue(count.get(), 0, 0)) != "0" ? Stored::Yes : Stored::No;
}

Result PostgresHistoryStore::store(History history, std::span<const std::string> lines)
{
    if (lines.empty())
        return Result::success();
    const std::vector<std::string> keys = newAppendKeys(lines.size());
    if (keys.empty())
        return Result::failure(
            "The system gave no random numbers for the records' keys; nothing was stored.");
    std::string rows;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto row = rowOf(history, lines[i], keys[i]);
        if (!row)
            return Result::failure(
                std::string(lines.size() == 1 ? "the line" : "line " + std::to_string(i + 1))
                + " is not one whole record of " + historyFileName(history) + ", and was refused");
        rows += *row;
    }
    // Storing, and finding out what became of a commit never answered, end
    // by one deadline.
    const CallDeadline call(*m_connection);
    Commit commit = Commit::NotStored;
    const Result first = storeOnce(history, rows, commit);
    if (commit != Commit::Unknown)
        return first;

    Result why = first;
    Stored stored = keysStored(history, keys, why);
    if (stored == Stored::No) {
        const Result again = storeOnce(history, rows, commit);
        if (commit == Commit::Stored || commit == Commit::KeysTaken)
            return Result::success();
        why = again;
        stored = commit == Commit::Unknown ? keysStored(history, keys, why) : Stored::Unknown;
    }
    if (stored == Stored::Yes)
        return Result::success();
    return Result::failure(capitalised(m_connection->database()) + " did not confirm the commit that stores "
        + records(lines.size()) + " (" + why.error() + "), and "
        + (lines.size() == 1
                ? "whether it was stored cannot be known now: look the person up before keying it again."
                : "whether they were stored cannot be known now."));
}

namespace {

    // The stored_order of every line of one history the erasure picks, as an
    // array literal ("{4,17}"), and how many there are.
    Result picked(PgConnection& connection, const Erasure& erasure, History history, std::string& orders,
        std::size_t& count)
    {
        const std::string table = tableName(history);
        const bool byKey = erasure.idKey.size() >= IdentifierLength;
        const std::string sql = "SELECT stored_order, line FROM " + table
            + (byKey ? " WHERE id_key = $1" : "") + " ORDER BY stored_order";
        Result outcome = Result::success();
        const PgResult rows = connection.query(sql.c_str(),
            byKey ? std::vector {erasure.idKey.substr(0, IdentifierLength)} : std::vector<std::string> {},
            outcome);
        if (!outcome)
            return outcome;
        orders = "{";
        count = 0;
        for (int row = 0; row < PQntuples(rows.get()); ++row) {
            const std::string_view line(PQgetvalue(rows.get(), row, 1), PQgetlength(rows.get(), row, 1));
            if (!erasure.picks(history, line))
                continue;
            orders += (count++ ? "," : "");
            orders += PQgetvalue(rows.get(), row, 0);
        }
        orders += "}";
        return Result::success();
    }

    // Removes the lines of one history the erasure picks; how many went.
    Result removePicked(PgConnection& connection, const Erasure& erasure, History history, std::size_t& count)
    {
        Result outcome = Result::success();
        if (!erasure.before.empty()) {
            // By the date alone, on the server: old records may be most of
            // the history, and none of them needs to come to the seat.
            const PgResult gone = connection.query(eraseBeforeCommand(history), {erasure.before}, outcome);
            if (outcome)
                count = std::stoul(PQgetvalue(gone.get(), 0, 0));
            return outcome;
        }
        std::string orders;
        outcome = picked(connection, erasure, history, orders, count);
        if (outcome && count > 0) {
            const std::string sql = std::string("WITH gone AS (DELETE FROM ") + tableName(history)
                + " WHERE stored_order = ANY($1::bigint[]) RETURNING 1) SELECT count(*) FROM gone";
            connection.query(sql.c_str(), {orders}, outcome);
        }
        return outcome;
    }

} // namespace

Result PostgresHistoryStore::erase(const Erasure& erasure, ErasedCounts& removed)
{
    removed = {};
    const CallDeadline call(*m_connection);
    // Appends wait for both locks until the commit, so none slips between
    // the reading and the deleting.
    Result outcome = begin([&] {
        const std::string both = "BEGIN; SELECT "
            + advisoryLock("pg_advisory_xact_lock", AdvisoryLock::Primary) + ", "
            + advisoryLock("pg_advisory_xact_lock", AdvisoryLock::Expanded);
        return m_connection->run(both.c_str(), PGRES_TUPLES_OK);
    });
    PgResult allowed(nullptr, PQclear);
    if (outcome)
        allowed = m_connection->query("SELECT has_table_privilege('history', 'DELETE') "
                                      "AND has_table_privilege('history2', 'DELETE') "
                                      "AND has_table_privilege('erasures', 'INSERT')",
            {}, outcome);
    if (outcome && std::string_view(PQgetvalue(allowed.get(), 0, 0)) != "t")
        outcome = Result::failure("Erasing needs an administrator's role: the role " + m_connection->role()
            + " may not delete from the histories and log the erasure in " + m_connection->database()
            + ". Name a connection of such a role (--store URI, or a libpq service); nothing was removed.");
    std::size_t counts[2] = {};
    for (History history : BothHistories)
        if (outcome)
            outcome = refusal(
                removePicked(*m_connection, erasure, history, counts[history == History::Primary ? 0 : 1]),
                std::string("erase records from ") + tableName(history));
    const ErasedCounts counted {counts[0], counts[1]};
    if (outcome) {
        m_connection->query("INSERT INTO erasures VALUES ($1, $2, $3, $4) RETURNING 1",
            {erasure.at, erasure.asked, std::to_string(counted.primary), std::to_string(counted.expanded)},
            outcome);
        outcome = refusal(outcome, "log the erasure in erasures");
    }
    if (outcome) {
        outcome = m_connection->run("COMMIT");
        if (!outcome && !m_connection->isOpen())
            return Result::failure(capitalised(m_connection->database())
                + " did not confirm the commit of the erasure (" + outcome.error()
                + "), and whether the records were removed cannot be known now: look again before erasing.");
    }
    if (!outcome) {
        m_connection->rollback();
        return outcome;
    }
    removed = counted;
    if (counted.primary > 0 || counted.expanded > 0)
        vacuum();
    return outcome;
}

void PostgresHistoryStore::vacuum()
{
    // The owner of the tables (or of the database) may vacuum them; anyone
    // else's VACUUM passes them over with a mere warning.
    Result outcome = Result::success();
    const PgResult owner = m_connection->query(
        "SELECT bool_and(pg_has_role(relowner, 'USAGE')) OR pg_has_role((SELECT datdba FROM pg_database "
        "WHERE datname = current_database()), 'USAGE') FROM pg_class "
        "WHERE oid IN ('history'::regclass, 'history2'::regclass)",
        {}, outcome);
    const bool allowed = outcome && std::string_view(PQgetvalue(owner.get(), 0, 0)) == "t";
    if (allowed) {
        LongerTimeLimit longer(*m_connection, VacuumTimes);
        outcome = m_connection->run("VACUUM history");
        if (outcome)
            outcome = m_connection->run("VACUUM history2");
    }
    if (allowed && outcome)
        return;
    m_notice += (m_notice.empty() ? "" : " ") + std::string("The erased rows stay in the files of ")
        + m_connection->database() + " until its tables are vacuumed"
        + (allowed ? " (" + outcome.error() + ")" : "")
        + ": an administrator should run VACUUM history, history2 as the tables' owner.";
}

} // namespace tav
