#include "store/PostgresHistoryStore.h"

#include "records/Identifier.h"
#include "store/HistoryTables.h"
#include "store/PgConnection.h"
#include "store/PgCopyBlocks.h"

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
    if (!ready())
        return nullptr;
    auto listing = std::make_unique<PgCopyBlocks>(m_uri, history);
    if (!listing->open() || listing->empty())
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
        return m_connection->isOpen() ? std::make_unique<HeldBlocks>(std::string(), true) : nullptr;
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

} // namespace tav
