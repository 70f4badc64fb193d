#include "store/PgConnection.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <future>
#include <optional>
#include <poll.h>
#include <thread>

namespace tav {
namespace {

    using Clock = std::chrono::steady_clock;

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

    // Takes out every quoted text that keep() refuses, with the ": " that
    // may lead to it at the end of the message.
    template <class Keep> std::string withoutQuoted(const std::string& message, Keep keep)
    {
        std::string kept;
        for (std::size_t at = 0; at < message.size();) {
            const std::size_t open = message.find('"', at);
            const std::size_t close = open == std::string::npos ? open : message.find('"', open + 1);
            if (close == std::string::npos) {
                kept += message.substr(at);
                break;
            }
            kept += message.substr(at, open - at);
            const std::string quoted = message.substr(open, close + 1 - open);
            if (keep(std::string_view(quoted).substr(1, quoted.size() - 2)))
                kept += quoted;
            else if (kept.ends_with(": "))
                kept.resize(kept.size() - 2);
            else if (kept.ends_with(' '))
                kept.pop_back();
            at = close + 1;
        }
        while (kept.ends_with(' '))
            kept.pop_back();
        return kept;
    }

    // libpq prints notices on standard error unless told otherwise.
    void ignoreNotice(void*, const char*)
    {
    }

    // Waits until the socket is ready for events; false when the deadline
    // passed first. An error is left for libpq to find.
    bool ready(int socket, short events, Clock::time_point deadline)
    {
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return false;
            pollfd fd {socket, events, 0};
            const int polled
                = ::poll(&fd, 1, static_cast<int>(std::min<long long>(left.count() + 1, INT_MAX)));
            if (polled > 0 || (polled < 0 && errno != EINTR))
                return true;
        }
    }

    // Asks the server to stop what the connection is doing, waiting at most
    // limit for the request to go out: a server that cannot be reached at
    // all would hold PQcancel up for as long as a connect can take.
    void cancel(PGconn* conn, TimeLimit limit)
    {
        PGcancel* request = PQgetCancel(conn);
        if (!request)
            return;
        auto sent = std::make_shared<std::promise<void>>();
        std::future<void> done = sent->get_future();
        std::thread([request, sent] {
            char why[256];
            PQcancel(request, why, sizeof why);
            PQfreeCancel(request);
            sent->set_value();
        }).detach();
        done.wait_for(limit);
    }

} // namespace

PgConnection::PgConnection(std::string uri, TimeLimit limit)
    : m_uri(std::move(uri))
    , m_database(describeDatabase(m_uri))
    , m_limit(limit)
{
}

PgConnection::~PgConnection()
{
    close();
}

void PgConnection::close()
{
    if (m_conn)
        PQfinish(m_conn);
    m_conn = nullptr;
}

Result PgConnection::open()
{
    m_failureState.clear();
    m_timedOut = false;
    if (isOpen())
        return Result::success();
    close();
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(m_uri.c_str(), &error);
    if (!options) {
        // libpq quotes the part it could not read, which may be the password:
        // only its quoted single characters (a "=" expected) stay.
        const std::string why = oneLine(error ? error : "out of memory");
        PQfreemem(error);
        return Result::failure("The History= setting is not a database address libpq understands: "
            + withoutQuoted(why, [](std::string_view quoted) { return quoted.size() <= 1; }) + ".");
    }
    PQconninfoFree(options);
    // Later entries override the ones the URI expands to, earlier ones are
    // overridden by it: the URI may set its own timeout, never the encoding.
    const std::string timeout = std::to_string(std::max<long long>(2, (m_limit.count() + 999) / 1000));
    const char* keywords[]
        = {"connect_timeout", "dbname", "client_encoding", "fallback_application_name", nullptr};
    const char* values[] = {timeout.c_str(), m_uri.c_str(), "WIN1252", "tavolin", nullptr};
    m_conn = PQconnectdbParams(keywords, values, 1);
    if (!m_conn)
        return Result::failure("out of memory");
    if (PQstatus(m_conn) != CONNECTION_OK) {
        const std::string why = withoutSecrets(connectionError(m_conn), m_uri);
        close();
        // A server that answered says why in its own FATAL message (a role
        // or a password it does not know, a database it does not hold).
        if (why.find("FATAL:") != std::string::npos)
            return Result::failure(
                "The database server for " + m_database + " refused the connection: " + why);
        return Result::failure("The database server for " + m_database + " cannot be reached: " + why);
    }
    PQsetNoticeProcessor(m_conn, ignoreNotice, nullptr);
    PQsetnonblocking(m_conn, 1);
    return Result::success();
}

bool PgConnection::isOpen() const
{
    return m_conn && PQstatus(m_conn) == CONNECTION_OK;
}

std::string PgConnection::role() const
{
    const char* user = m_conn ? PQuser(m_conn) : nullptr;
    return user ? user : "";
}

bool PgConnection::giveUp(Result& outcome)
{
    cancel(m_conn, m_limit);
    close();
    m_timedOut = true;
    outcome = Result::failure(capitalised(m_database) + " did not answer within " + describeLimit(m_limit)
        + "; the request was cancelled and the connection closed.");
    return false;
}

bool PgConnection::lost(Result& outcome, const std::string& why)
{
    close();
    outcome = Result::failure("The connection to " + m_database + " was lost: " + withoutSecrets(why, m_uri));
    return false;
}

bool PgConnection::flush(Deadline deadline, Result& outcome)
{
    for (;;) {
        const int left = PQflush(m_conn);
        if (left == 0)
            return true;
        if (left < 0)
            return lost(outcome, connectionError(m_conn));
        if (!ready(PQsocket(m_conn), POLLIN | POLLOUT, deadline))
            return giveUp(outcome);
        // The server may be waiting for its own answers to be read.
        if (!PQconsumeInput(m_conn))
            return lost(outcome, connectionError(m_conn));
    }
}

bool PgConnection::await(Deadline deadline, Result& outcome)
{
    while (PQisBusy(m_conn)) {
        if (!ready(PQsocket(m_conn), POLLIN, deadline))
            return giveUp(outcome);
        if (!PQconsumeInput(m_conn))
            return lost(outcome, connectionError(m_conn));
    }
    return true;
}

bool PgConnection::put(Deadline deadline, Result& outcome, const std::function<int()>& send)
{
    for (;;) {
        const int queued = send();
        if (queued < 0)
            return lost(outcome, connectionError(m_conn));
        if (queued > 0)
            return flush(deadline, outcome);
        if (!flush(deadline, outcome))
            return false;
    }
}

PgResult PgConnection::execute(
    const char* sql, const std::vector<std::string>* params, ExecStatusType expected, Result& outcome)
{
    m_failureState.clear();
    m_timedOut = false;
    if (!isOpen()) {
        outcome = Result::failure("There is no connection to " + m_database + ".");
        return PgResult(nullptr, PQclear);
    }
    const Deadline deadline = Clock::now() + m_limit;
    int sent = 0;
    if (params) {
        std::vector<const char*> values;
        values.reserve(params->size());
        for (const std::string& param : *params)
            values.push_back(param.c_str());
        sent = PQsendQueryParams(
            m_conn, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
    } else {
        sent = PQsendQuery(m_conn, sql);
    }
    if (!sent) {
        lost(outcome, connectionError(m_conn));
        return PgResult(nullptr, PQclear);
    }
    if (!flush(deadline, outcome))
        return PgResult(nullptr, PQclear);
    return collect(deadline, expected, outcome);
}

PgResult PgConnection::collect(Deadline deadline, ExecStatusType expected, Result& outcome)
{
    PgResult last(nullptr, PQclear);
    PgResult refused(nullptr, PQclear);
    for (;;) {
        if (!await(deadline, outcome))
            return PgResult(nullptr, PQclear);
        PgResult result(PQgetResult(m_conn), PQclear);
        if (!result)
            break;
        const ExecStatusType status = PQresultStatus(result.get());
        const bool copying = status == PGRES_COPY_IN || status == PGRES_COPY_OUT || status == PGRES_COPY_BOTH;
        if (status == PGRES_FATAL_ERROR || status == PGRES_BAD_RESPONSE || status == PGRES_NONFATAL_ERROR) {
            if (!refused)
                refused = std::move(result);
        } else {
            last = std::move(result);
        }
        if (copying)
            break;
    }
    if (PQstatus(m_conn) != CONNECTION_OK) {
        lost(outcome, resultError(m_conn, refused.get()));
        return PgResult(nullptr, PQclear);
    }
    if (refused) {
        if (const char* state = PQresultErrorField(refused.get(), PG_DIAG_SQLSTATE))
            m_failureState = state;
        outcome = Result::failure(resultError(m_conn, refused.get()));
        return PgResult(nullptr, PQclear);
    }
    if (!last || PQresultStatus(last.get()) != expected) {
        outcome = Result::failure("the server answered "
            + std::string(PQresStatus(last ? PQresultStatus(last.get()) : PGRES_EMPTY_QUERY)) + " where "
            + PQresStatus(expected) + " was expected");
        return PgResult(nullptr, PQclear);
    }
    outcome = Result::success();
    return last;
}

Result PgConnection::run(const char* sql, ExecStatusType expected)
{
    Result outcome = Result::success();
    execute(sql, nullptr, expected, outcome);
    return outcome;
}

PgResult PgConnection::query(const char* sql, const std::vector<std::string>& params, Result& outcome)
{
    return execute(sql, &params, PGRES_TUPLES_OK, outcome);
}

void PgConnection::rollback()
{
    if (isOpen() && PQtransactionStatus(m_conn) != PQTRANS_IDLE)
        (void)run("ROLLBACK");
}

Result PgConnection::copyIn(const char* sql, const std::string& rows)
{
    if (Result started = run(sql, PGRES_COPY_IN); !started)
        return started;
    // A piece at a time, so that a connection that does not block never
    // holds more than libpq's buffer. The data and its end go out whatever
    // happens; the server's verdict comes with the results that follow.
    constexpr std::size_t Piece = std::size_t {1} << 16;
    const Deadline deadline = Clock::now() + m_limit;
    Result outcome = Result::success();
    for (std::size_t at = 0; at < rows.size(); at += Piece) {
        const int size = static_cast<int>(std::min(Piece, rows.size() - at));
        if (!put(deadline, outcome, [&] { return PQputCopyData(m_conn, rows.data() + at, size); }))
            return outcome;
    }
    if (!put(deadline, outcome, [&] { return PQputCopyEnd(m_conn, nullptr); }))
        return outcome;
    collect(deadline, PGRES_COMMAND_OK, outcome);
    return outcome;
}

int PgConnection::copyOut(char** row, Result& outcome)
{
    if (!m_conn) {
        outcome = Result::failure("There is no connection to " + m_database + ".");
        return -1;
    }
    // The clock is read only when the rows at hand ran out.
    std::optional<Deadline> deadline;
    for (;;) {
        const int length = PQgetCopyData(m_conn, row, 1);
        if (length > 0)
            return length;
        if (!deadline)
            deadline = Clock::now() + m_limit;
        if (length == 0) {
            if (!ready(PQsocket(m_conn), POLLIN, *deadline)) {
                giveUp(outcome);
                return -1;
            }
            if (!PQconsumeInput(m_conn)) {
                lost(outcome, connectionError(m_conn));
                return -1;
            }
            continue;
        }
        if (length == -2) {
            lost(outcome, connectionError(m_conn));
            return -1;
        }
        // The end of the rows: the result says whether they all came.
        collect(*deadline, PGRES_COMMAND_OK, outcome);
        return outcome ? 0 : -1;
    }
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

std::string capitalised(std::string text)
{
    if (!text.empty() && text.front() >= 'a' && text.front() <= 'z')
        text.front() = static_cast<char>(text.front() - 'a' + 'A');
    return text;
}

std::string describeLimit(TimeLimit limit)
{
    const long long ms = limit.count();
    if (ms % 1000 != 0) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f seconds", static_cast<double>(ms) / 1000);
        return seconds;
    }
    return std::to_string(ms / 1000) + (ms == 1000 ? " second" : " seconds");
}

std::string withoutSecrets(std::string message, const std::string& uri)
{
    std::string password;
    if (PQconninfoOption* options = PQconninfoParse(uri.c_str(), nullptr)) {
        for (const PQconninfoOption* option = options; option->keyword; ++option)
            if (std::strcmp(option->keyword, "password") == 0 && option->val)
                password = option->val;
        PQconninfoFree(options);
    }
    if (!password.empty())
        for (std::size_t at = message.find(password); at != std::string::npos;
             at = message.find(password, at))
            message.replace(at, password.size(), "***");
    return withoutQuoted(
        message, [](std::string_view quoted) { return quoted.find('@') == std::string_view::npos; });
}

} // namespace tav
