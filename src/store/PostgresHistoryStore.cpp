#include "store/PostgresHistoryStore.h"

#include "records/Identifier.h"
#include "store/HistoryTables.h"
#include "store/PgConnection.h"
#include "store/PgCopyBlocks.h"

#include <string_view>

namespace tav {

PostgresHistoryStore::PostgresHistoryStore(std::string uri)
    : m_uri(std::move(uri))
    , m_connection(std::make_unique<PgConnection>(m_uri))
{
}

PostgresHistoryStore::~PostgresHistoryStore() = default;

std::string PostgresHistoryStore::name(History history) const
{
    return std::string("the ") + tableName(history) + " table of " + describeDatabase(m_uri);
}

Result PostgresHistoryStore::ready()
{
    if (Result opened = m_connection->open(); !opened)
        return opened;
    if (!m_schemaReady) {
        if (Result schema = ensureSchema(*m_connection); !schema)
            return schema;
        m_schemaReady = true;
    }
    return Result::success();
}

std::string PostgresHistoryStore::unreadable(History history, const Result& failure) const
{
    return "The history " + name(history) + " cannot be read: " + failure.error();
}

template <class First> Result PostgresHistoryStore::begin(First first)
{
    if (Result connected = ready(); !connected)
        return connected;
    Result outcome = first();
    if (!outcome && !m_connection->isOpen()) {
        outcome = ready();
        if (outcome)
            outcome = first();
    }
    return outcome;
}

std::unique_ptr<LineBlocks> PostgresHistoryStore::lines(History history)
{
    // The tables are made, if need be, on the store's own connection.
    if (Result connected = ready(); !connected)
        return std::make_unique<FailedBlocks>(unreadable(history, connected));
    auto listing = std::make_unique<PgCopyBlocks>(m_uri, history);
    if (Result opened = listing->open(); !opened)
        return std::make_unique<FailedBlocks>(unreadable(history, opened));
    if (listing->empty())
        return nullptr;
    return listing;
}

std::unique_ptr<LineBlocks> PostgresHistoryStore::linesFor(History history, std::string_view idKey)
{
    // Fewer characters than a key has may match any number of records: they
    // are read as a listing is, and the caller's decoding sorts them out.
    if (idKey.size() < IdentifierLength)
        return lines(history);
    const std::vector<std::string> key {std::string(idKey.substr(0, IdentifierLength))};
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

Result PostgresHistoryStore::store(History history, std::span<const std::string> lines)
{
    if (lines.empty())
        return Result::success();
    std::string rows;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto row = rowOf(history, lines[i]);
        if (!row)
            return Result::failure(
                std::string(lines.size() == 1 ? "the line" : "line " + std::to_string(i + 1))
                + " is not one whole record of " + historyFileName(history) + ", and was refused");
        rows += *row;
    }
    // The lock opens the transaction; the rows and the commit follow. A
    // failure before the commit stores nothing; a connection lost during
    // the commit leaves unknown whether it was stored (as with any
    // database).
    Result outcome = begin([&] { return lockForAppending(*m_connection, history); });
    if (outcome)
        outcome = m_connection->copyIn(copyCommand(history), rows);
    if (outcome)
        outcome = m_connection->run("COMMIT");
    if (!outcome)
        m_connection->rollback();
    return outcome;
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

} // namespace

Result PostgresHistoryStore::erase(const Erasure& erasure, ErasedCounts& removed)
{
    removed = {};
    // Appends wait for both locks until the commit, so none slips between
    // the reading and the deleting.
    Result outcome = begin([&] {
        return m_connection->run("BEGIN; SELECT pg_advisory_xact_lock(20020315, 1), "
                                 "pg_advisory_xact_lock(20020315, 2)",
            PGRES_TUPLES_OK);
    });
    PgResult allowed(nullptr, PQclear);
    if (outcome)
        allowed = m_connection->query("SELECT has_table_privilege('history', 'DELETE') "
                                      "AND has_table_privilege('history2', 'DELETE')",
            {}, outcome);
    if (outcome && std::string_view(PQgetvalue(allowed.get(), 0, 0)) != "t")
        outcome = Result::failure("Erasing needs an administrator's role: the role of this connection may "
                                  "not delete from the histories. Name a connection of such a role "
                                  "(--store URI, or a libpq service); nothing was removed");
    std::size_t counts[2] = {};
    for (History history : BothHistories) {
        std::string orders;
        std::size_t& count = counts[history == History::Primary ? 0 : 1];
        if (outcome)
            outcome = picked(*m_connection, erasure, history, orders, count);
        if (outcome && count > 0) {
            const std::string sql = std::string("WITH gone AS (DELETE FROM ") + tableName(history)
                + " WHERE stored_order = ANY($1::bigint[]) RETURNING 1) SELECT count(*) FROM gone";
            m_connection->query(sql.c_str(), {orders}, outcome);
        }
    }
    const ErasedCounts counted {counts[0], counts[1]};
    if (outcome)
        outcome = m_connection->run("CREATE TABLE IF NOT EXISTS erasures (erased_at timestamp NOT NULL, "
                                    "asked text NOT NULL, primary_removed bigint NOT NULL, "
                                    "expanded_removed bigint NOT NULL)");
    if (outcome)
        m_connection->query("INSERT INTO erasures VALUES ($1, $2, $3, $4) RETURNING 1",
            {erasure.at, erasure.asked, std::to_string(counted.primary), std::to_string(counted.expanded)},
            outcome);
    if (outcome)
        outcome = m_connection->run("COMMIT");
    if (!outcome) {
        m_connection->rollback();
        return outcome;
    }
    removed = counted;
    return outcome;
}

} // namespace tav
