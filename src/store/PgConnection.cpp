#include "store/PgConnection.h"

#include <cstring>

namespace tav {
namespace {

    // Messages end up inside one line of the program's own: blanks and line
    // ends in a row become one blank, and a runaway message is cut short.
    std::string oneLine(const char* text)
    {
        constexpr std::size_t MaxLength = 400;
        std::string line;
        bool blank = false;
        for (const char* c = text ? text : ""; *c; ++c) {
            if (std::strchr(" \t\r\n", *c)) {
                blank = !line.empty();
                continue;
            }
            if (blank)
                line += ' ';
            blank = false;
            line += *c;
        }
        if (line.size() > MaxLength)
            line = line.substr(0, MaxLength) + "...";
        return line;
    }

    // libpq prints notices on standard error unless told otherwise.
    void ignoreNotice(void*, const char*)
    {
    }

} // namespace

PgConnection::PgConnection(std::string uri)
    : m_uri(std::move(uri))
{
}

PgConnection::~PgConnection()
{
    if (m_conn)
        PQfinish(m_conn);
}

Result PgConnection::open()
{
    if (m_conn && PQstatus(m_conn) == CONNECTION_OK)
        return Result::success();
    if (m_conn) {
        PQreset(m_conn);
    } else {
        // Later entries override the ones the URI expands to, earlier ones
        // are overridden by it: the URI may set its own timeout, never the
        // encoding.
        const char* keywords[]
            = {"connect_timeout", "dbname", "client_encoding", "fallback_application_name", nullptr};
        const char* values[] = {"10", m_uri.c_str(), "WIN1252", "tavolin", nullptr};
        m_conn = PQconnectdbParams(keywords, values, 1);
        if (!m_conn)
            return Result::failure("out of memory");
    }
    if (PQstatus(m_conn) != CONNECTION_OK)
        return Result::failure(connectionError(m_conn));
    PQsetNoticeProcessor(m_conn, ignoreNotice, nullptr);
    return Result::success();
}

bool PgConnection::isOpen() const
{
    return m_conn && PQstatus(m_conn) == CONNECTION_OK;
}

Result PgConnection::run(const char* sql, ExecStatusType expected)
{
    PgResult result(PQexec(m_conn, sql), PQclear);
    if (!result || PQresultStatus(result.get()) != expected)
        return Result::failure(resultError(m_conn, result.get()));
    return Result::success();
}

PgResult PgConnection::query(const char* sql, const std::vector<std::string>& params, Result& outcome)
{
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const std::string& param : params)
        values.push_back(param.c_str());
    PgResult result(PQexecParams(m_conn, sql, static_cast<int>(values.size()), nullptr, values.data(),
                        nullptr, nullptr, 0),
        PQclear);
    outcome = result && PQresultStatus(result.get()) == PGRES_TUPLES_OK
        ? Result::success()
        : Result::failure(resultError(m_conn, result.get()));
    return result;
}

void PgConnection::rollback()
{
    if (isOpen() && PQtransactionStatus(m_conn) != PQTRANS_IDLE)
        PQclear(PQexec(m_conn, "ROLLBACK"));
}

Result PgConnection::copyIn(const char* sql, const std::string& rows)
{
    if (Result started = run(sql, PGRES_COPY_IN); !started)
        return started;
    // The data and its end go out whatever happens; the server's verdict
    // comes with the results that follow.
    const bool sent = PQputCopyData(m_conn, rows.data(), static_cast<int>(rows.size())) == 1
        && PQputCopyEnd(m_conn, nullptr) == 1;
    Result outcome = sent ? Result::success() : Result::failure(connectionError(m_conn));
    while (PGresult* result = PQgetResult(m_conn)) {
        if (outcome && PQresultStatus(result) != PGRES_COMMAND_OK)
            outcome = Result::failure(resultError(m_conn, result));
        PQclear(result);
    }
    return outcome;
}

std::string connectionError(const PGconn* conn)
{
    std::string message = oneLine(conn ? PQerrorMessage(conn) : nullptr);
    return message.empty() ? "no connection to the database" : message;
}

std::string resultError(const PGconn* conn, const PGresult* result)
{
    if (result) {
        if (const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY))
            return oneLine(primary);
        if (std::string message = oneLine(PQresultErrorMessage(result)); !message.empty())
            return message;
    }
    return connectionError(conn);
}

std::string describeDatabase(const std::string& uri)
{
    std::string database;
    std::string service;
    std::string host;
    char* error = nullptr;
    if (PQconninfoOption* options = PQconninfoParse(uri.c_str(), &error)) {
        for (const PQconninfoOption* option = options; option->keyword; ++option) {
            const std::string value = option->val ? option->val : "";
            if (std::strcmp(option->keyword, "dbname") == 0)
                database = value;
            else if (std::strcmp(option->keyword, "service") == 0)
                service = value;
            else if (std::strcmp(option->keyword, "host") == 0)
                host = value;
        }
        PQconninfoFree(options);
    }
    PQfreemem(error);
    std::string name = "the database";
    if (!database.empty())
        name += " " + database;
    else if (!service.empty())
        name += " of the service " + service;
    // A socket folder says nothing to the reader; a server's name does.
    if (!host.empty() && host.front() != '/' && host.front() != '@')
        name += " on " + host;
    return name;
}

} // namespace tav
