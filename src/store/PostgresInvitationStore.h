#pragma once

#include "records/Invitations.h"
#include "store/PgConnection.h"

#include <memory>
#include <string>

namespace tav {

// The invitations in the PostgreSQL database that holds the histories, in the
// table "invitations" (made with the history tables, see HistoryTables.h): a
// row an invitation under its key, the digest of its token (never the token),
// with the fields of the invitation, and once answered when (received) and
// the answers (a smallint array; NULL until then). Text goes in Windows-1252,
// as the histories'.
//
// The connection is the store's own, made on first use and made again on the
// next call after it broke; no call waits longer than the time limit.
// Failures are sentences naming the table and the database, never the URI.
// Making, answering and settling take SELECT, INSERT, UPDATE and DELETE on the
// table; erasing, SELECT and DELETE.
class PostgresInvitationStore : public InvitationStore {
public:
    explicit PostgresInvitationStore(std::string uri, TimeLimit limit = DefaultTimeLimit);
    ~PostgresInvitationStore() override;

    // A key that is in use already is refused.
    Result keep(const std::string& key, const Invitation& invitation) override;
    Result find(const std::string& key, std::optional<Invitation>& found, bool& answered) override;
    // One UPDATE of the row while it holds no answers: the server lets one
    // of two at once through, and the other finds the answers there.
    Result receive(const std::string& key, const ReceivedAnswers& answers, bool& refused) override;
    Result received(std::vector<ReceivedSheet>& sheets, std::size_t& unreadable) override;
    Result settle(const std::string& key) override;
    // Every invitation comes to the seat, for picks to choose among.
    Result count(const std::function<bool(const Invitation&)>& picks, std::size_t& found) override;
    // One transaction: every invitation comes to the seat, and those picks
    // picks go.
    Result erase(const std::function<bool(const Invitation&)>& picks, std::size_t& removed) override;

    // "the invitations table of the database tavolin".
    std::string name() const;

private:
    // Connects (again) when not connected, and makes sure of the tables.
    Result ready();
    // Runs first after ready(); on a connection found broken by it (a server
    // restarted while the store was idle) connects again and runs it once
    // more. For work that stores nothing, or that opens a transaction.
    Result begin(const std::function<Result()>& first);
    // One transaction of work after begin(); a failure (the role named when
    // it may not) rolls it back, and a commit never answered is said to be.
    Result transaction(const std::string& doing, const std::function<Result()>& work);
    // SELECT Columns FROM invitations, then rest ("WHERE key = $1").
    Result readRows(const char* rest, const std::vector<std::string>& params, PgResult& result);
    // The role named when the server says it may not.
    Result refusal(const Result& failure, const std::string& doing) const;

    std::string m_uri;
    std::unique_ptr<PgConnection> m_connection;
    bool m_schemaReady = false;
};

} // namespace tav
