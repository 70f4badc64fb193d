#pragma once

#include "platform/HistoryStore.h"

#include <memory>
#include <span>
#include <string>

namespace tav {

class PgConnection;

// Both histories in a PostgreSQL database, through libpq (see HistoryTables.h
// for the tables). The connection is made on first use, with the tables if
// the database lacks them, and made again on the next call after it broke.
// Every failure comes back as a Result carrying libpq's message; a role
// granted only SELECT and INSERT on the tables is enough once they exist.
class PostgresHistoryStore : public HistoryStore {
public:
    explicit PostgresHistoryStore(std::string uri);
    ~PostgresHistoryStore() override;

    // "the history table of the database tavolin": never the URI, which may
    // hold a password.
    std::string name(History history) const override;
    bool isDatabase() const override { return true; }
    // Streamed on a connection of its own (see PgCopyBlocks); nullptr when
    // the history holds no record, failed lines when it cannot be read.
    std::unique_ptr<LineBlocks> lines(History history) override;
    // Exactly the lines whose identifier begins with idKey (its first
    // IdentifierLength characters), through the index, as one run; for a
    // shorter idKey, every line, as lines() gives them.
    std::unique_ptr<LineBlocks> linesFor(History history, std::string_view idKey) override;
    // Each is one transaction; a line that is not one whole record of the
    // history is refused, and with it the batch.
    Result append(History history, const std::string& line) override;
    Result appendBatch(History history, const std::vector<std::string>& lines) override;
    // One transaction, under both appends' locks; the log is the table
    // "erasures", made by the first erasure. A role that may not delete from
    // both histories removes nothing and is told that an administrator's is
    // needed.
    Result erase(const Erasure& erasure, ErasedCounts& removed) override;

private:
    // Connects (again) when not connected, and makes sure of the tables.
    Result ready();
    // Runs first, the opening of some work that stores nothing, after
    // ready(); on a connection found broken by it (a server restarted while
    // the seat was idle) connects again and runs it once more.
    template <class First> Result begin(First first);
    Result store(History history, std::span<const std::string> lines);
    // A listing's failure as its error() says it.
    std::string unreadable(History history, const Result& failure) const;

    std::string m_uri;
    std::unique_ptr<PgConnection> m_connection;
    bool m_schemaReady = false;
};

} // namespace tav
