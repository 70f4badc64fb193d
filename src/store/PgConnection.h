#pragma once

#include "platform/Result.h"

#include <libpq-fe.h>

#include <memory>
#include <string>
#include <vector>

namespace tav {

// A query's result, cleared with the object.
using PgResult = std::unique_ptr<PGresult, decltype(&PQclear)>;

// One libpq connection to the database a History= URI names, made on open()
// and closed with the object. Text goes both ways in Windows-1252, the
// histories' own encoding, whatever the database's encoding is.
class PgConnection {
public:
    explicit PgConnection(std::string uri);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // Connects unless connected; connects again when the connection broke.
    // A failure carries libpq's message.
    Result open();
    // Whether a connection is up, as far as libpq knows (a server that went
    // away shows only at the next query).
    bool isOpen() const;

    // Runs one command or several (no parameters); ok when its last result
    // has the status expected. A failure carries the server's message.
    Result run(const char* sql, ExecStatusType expected = PGRES_COMMAND_OK);
    // One statement with text parameters; the result, or a failure.
    PgResult query(const char* sql, const std::vector<std::string>& params, Result& outcome);
    // Ends a transaction that failed half-way, if the connection still stands.
    void rollback();

    // COPY ... FROM STDIN: rows in COPY's text format, a line each.
    Result copyIn(const char* sql, const std::string& rows);

    PGconn* handle() const { return m_conn; }

private:
    std::string m_uri;
    PGconn* m_conn = nullptr;
};

// libpq's message about the connection, or about a result when it carries
// one, on one line without the trailing line end.
std::string connectionError(const PGconn* conn);
std::string resultError(const PGconn* conn, const PGresult* result);

// "the database tavolin", "the database of the service office" or "the
// database": how messages name the database a URI names, without any password
// or other part of the URI.
std::string describeDatabase(const std::string& uri);

} // namespace tav
