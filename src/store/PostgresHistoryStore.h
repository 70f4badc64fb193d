#pragma once

#include "platform/HistoryStore.h"
#include "store/PgConnection.h"

#include <memory>
#include <span>
#include <string>

namespace tav {

// Both histories in a PostgreSQL database, through libpq (see HistoryTables.h
// for the tables). The connection is made on first use, with the tables if
// the database lacks them, and made again on the next call after it broke.
// No call waits longer than the time limit for the server (see PgConnection).
// Failures come back as sentences naming the database, never the URI; a role
// granted only SELECT and INSERT on the histories is enough once the tables
// exist.
class PostgresHistoryStore : public HistoryStore {
public:
    explicit PostgresHistoryStore(std::string uri, TimeLimit limit = DefaultTimeLimit);
    ~PostgresHistoryStore() override;

    // "the history table of the database tavolin": never the URI, which may
    // hold a password.
    std::string name(History history) const override;
    // A failed commit is not said to have stored nothing when the database
    // never confirmed it.
    std::string notStored(History history, const Result& result) const override;
    // Streamed on a connection of its own (see PgCopyBlocks), which the
    // store keeps for the next listing once this one was read to its end;
    // nullptr when the history holds no record, failed lines when it cannot
    // be read.
    std::unique_ptr<LineBlocks> lines(History history) override;
    // Exactly the lines whose identifier begins with idKey (its first
    // IdentifierLength characters), through the index, as one run; for a
    // shorter idKey, every line, as lines() gives them.
    std::unique_ptr<LineBlocks> linesFor(History history, std::string_view idKey) override;
    // Streamed as lines() is, selected by the server (see wordPatterns: at
    // least every line the records' case folding finds the words in),
    // through the trigram index where the database has one; nullptr when no
    // line holds them.
    std::unique_ptr<LineBlocks> linesHolding(History history, const std::vector<std::string>& words) override;
    // Each is one transaction; a line that is not one whole record of the
    // history is refused, and with it the batch. Every line goes with a
    // random key of its own, so that when a commit's answer is lost the keys
    // tell whether it was stored: found, it was; not found, it is stored
    // once more under the same keys (a first commit that lands after all
    // then makes the second fail on them); a failure says when it still
    // cannot be known.
    Result append(History history, const std::string& line) override;
    Result appendBatch(History history, const std::vector<std::string>& lines) override;
    // One transaction, under both appends' locks, logged in the table
    // "erasures". An erasure of the records before a date deletes by the
    // date column alone, on the server. A role that may not delete from
    // both histories and write the log removes nothing and is told that an
    // administrator's is needed. Afterwards the histories are vacuumed when
    // the role owns them; otherwise takeNotice() says an administrator should.
    Result erase(const Erasure& erasure, ErasedCounts& removed) override;
    std::string takeNotice() override;

    // How long a call waits for the server; tests shorten it.
    void setTimeLimit(TimeLimit limit);

private:
    enum class Commit { Stored, NotStored, Unknown, KeysTaken };
    enum class Stored { Yes, No, Unknown };

    // Connects (again) when not connected, and makes sure of the tables.
    Result ready();
    // Runs first, the opening of some work that stores nothing, after
    // ready(); on a connection found broken by it (a server restarted while
    // the seat was idle) connects again and runs it once more.
    template <class First> Result begin(First first);
    std::unique_ptr<LineBlocks> listing(History history, const std::string& command, bool inIndexOrder);
    Result store(History history, std::span<const std::string> lines);
    // One transaction that stores the rows, and what became of them.
    Result storeOnce(History history, const std::string& rows, Commit& commit);
    Stored keysStored(History history, const std::vector<std::string>& keys, Result& why);
    void vacuum();
    // A statement's failure, said at once (before anything else runs on the
    // connection): the role named when it lacks the right to do what it asked.
    Result refusal(const Result& failure, const std::string& doing) const;
    // A listing's failure as its error() says it.
    std::string unreadable(History history, const Result& failure) const;

    std::string m_uri;
    TimeLimit m_limit;
    std::unique_ptr<PgConnection> m_connection;
    std::shared_ptr<SpareConnection> m_spare;
    bool m_schemaReady = false;
    std::string m_notice;
};

} // namespace tav
