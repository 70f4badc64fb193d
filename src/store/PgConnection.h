#pragma once

#include "platform/Result.h"

#include <libpq-fe.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

// A query's result, cleared with the object.
using PgResult = std::unique_ptr<PGresult, decltype(&PQclear)>;

// How long a call waits for the server before it gives up.
using TimeLimit = std::chrono::milliseconds;
inline constexpr TimeLimit DefaultTimeLimit {30000};
// When a call's waiting ends.
using Deadline = std::chrono::steady_clock::time_point;

// One libpq connection to the database a History= URI names, made on open()
// and closed with the object. Text goes both ways in Windows-1252, the
// histories' own encoding, whatever the database's encoding is.
//
// No call waits for ever: connecting, every statement, and the cancel of one
// that did not answer all end by one deadline, the time limit from when a
// statement was sent or, while a CallDeadline holds the connection, the
// call's own. A statement that has not answered by then is cancelled and the
// connection dropped, since its outcome can no longer be read from it (a
// COMMIT held by a synchronous standby that is gone waits for ever in libpq's
// own calls). Connecting tries each host of the URI for connect_timeout (the
// URI's own, else the time left shared among its hosts), as libpq does, but
// the caller waits no longer than the deadline: a connect still under way
// then is left to end on its own. The cancel goes out the same way.
//
// Failures are sentences of their own, never holding a password: a URI libpq
// cannot read, a server out of reach or refusing, the time limit, a lost
// connection; a statement the server refused carries the server's message
// (and failureState() its SQLSTATE).
class PgConnection {
public:
    explicit PgConnection(std::string uri, TimeLimit limit = DefaultTimeLimit);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // Connects unless connected; connects anew when the connection broke or
    // was dropped.
    Result open();
    // Whether a connection is up, as far as libpq knows (a server that went
    // away shows only at the next statement).
    bool isOpen() const;
    void close();

    TimeLimit timeLimit() const { return m_limit; }
    void setTimeLimit(TimeLimit limit) { m_limit = limit; }

    // The call's deadline a CallDeadline set, if any.
    std::optional<Deadline> callDeadline() const { return m_callDeadline; }
    void setCallDeadline(std::optional<Deadline> deadline) { m_callDeadline = deadline; }

    // Runs one command or several (no parameters); ok when its last result
    // has the status expected.
    Result run(const char* sql, ExecStatusType expected = PGRES_COMMAND_OK);
    // COMMIT, waited for two thirds of the time left at most, so that the
    // rest is there to find out whether a commit never answered was made.
    Result commit();
    // One statement with text parameters; the result, or a failure.
    PgResult query(const char* sql, const std::vector<std::string>& params, Result& outcome);
    // Ends a transaction that failed half-way, if the connection still stands.
    void rollback();

    // COPY ... FROM STDIN: rows in COPY's text format, a line each.
    Result copyIn(const char* sql, const std::string& rows);
    // The next row of the COPY ... TO STDOUT that run() started: its length,
    // the row in *row (freed with PQfreemem); 0 at the end; -1 on a failure,
    // in outcome.
    int copyOut(char** row, Result& outcome);

    // Of the last failure: the server's SQLSTATE ("42501": not allowed),
    // empty when the server gave none.
    const std::string& failureState() const { return m_failureState; }
    // Whether the last failure was the time limit.
    bool timedOut() const { return m_timedOut; }

    // How messages name the database ("the database tavolin"), and the role
    // connected as (empty when not connected).
    const std::string& database() const { return m_database; }
    std::string role() const;
    PGconn* handle() const { return m_conn; }

private:
    // The end of the call's waiting: its deadline, or the time limit from now.
    Deadline waitsUntil() const;
    // deadline: when the statement's waiting ends, at most waitsUntil().
    PgResult execute(const char* sql, const std::vector<std::string>* params, ExecStatusType expected,
        Result& outcome, Deadline deadline);
    // The results of what was sent, up to the end or a COPY: the last, or a
    // failure in outcome.
    PgResult collect(Deadline deadline, ExecStatusType expected, Result& outcome);
    // Sends what libpq holds; waits until input can be read without blocking.
    bool flush(Deadline deadline, Result& outcome);
    bool await(Deadline deadline, Result& outcome);
    // Queues data that may not fit at once (COPY's), flushing as needed.
    bool put(Deadline deadline, Result& outcome, const std::function<int()>& send);
    // The failures that end the connection: always false. giveUp() cancels
    // what was sent, waiting for the request to go out until the call's
    // deadline at most; timeIsUp() has nothing to cancel.
    bool giveUp(Result& outcome);
    bool timeIsUp(Result& outcome);
    bool lost(Result& outcome, const std::string& why);

    std::string m_uri;
    std::string m_database;
    TimeLimit m_limit;
    PGconn* m_conn = nullptr;
    std::optional<Deadline> m_callDeadline;
    std::string m_failureState;
    bool m_timedOut = false;
};

// One call of a store, over all it does on a connection (connecting,
// statements, cancelling, connecting again, looking up what became of a
// commit), ends by one deadline: set for the object's life, unless one set
// already ends earlier.
class CallDeadline {
public:
    CallDeadline(PgConnection& connection, Deadline deadline);
    // The time limit of the connection from now.
    explicit CallDeadline(PgConnection& connection);
    ~CallDeadline();
    CallDeadline(const CallDeadline&) = delete;
    CallDeadline& operator=(const CallDeadline&) = delete;

private:
    PgConnection& m_connection;
    std::optional<Deadline> m_saved;
};

// A connection that listings take turns on, kept by a store between them.
using SpareConnection = std::unique_ptr<PgConnection>;

// Lengthens a connection's time limit for work known to take long (making an
// index, vacuuming), each statement waiting that long whatever the call's
// deadline, and puts it back; the call then has its time limit from there
// for the rest, as the long work was no waiting of its.
class LongerTimeLimit {
public:
    LongerTimeLimit(PgConnection& connection, int times);
    ~LongerTimeLimit();
    LongerTimeLimit(const LongerTimeLimit&) = delete;
    LongerTimeLimit& operator=(const LongerTimeLimit&) = delete;

private:
    PgConnection& m_connection;
    TimeLimit m_limit;
    std::optional<Deadline> m_callDeadline;
};

// libpq's message about the connection, or about a result when it carries
// one, on one line without the trailing line end.
std::string connectionError(const PGconn* conn);
std::string resultError(const PGconn* conn, const PGresult* result);

// "the database tavolin", "the database of the service office" or "the
// database": how messages name the database a URI names, without any password
// or other part of the URI.
std::string describeDatabase(const std::string& uri);

// The text with its first letter a capital: a message that opens with a
// describeDatabase().
std::string capitalised(std::string text);

// "30 seconds", "1 second", "0.5 seconds".
std::string describeLimit(TimeLimit limit);

// A message of libpq's about a URI or a connection with whatever in it could
// be a password taken out: the password the URI gives, and any quoted text
// that holds an "@" (credentials a malformed URI left in a host name).
std::string withoutSecrets(std::string message, const std::string& uri);

} // namespace tav
