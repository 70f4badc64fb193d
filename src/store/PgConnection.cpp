#include "store/PgConnection.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <poll.h>
#include <system_error>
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
    bool ready(int socket, short events, Deadline deadline)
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

    // Runs work on a thread of its own, left to end by itself; false when
    // the system gives no thread.
    bool detached(std::function<void()> work)
    {
        try {
            std::thread(std::move(work)).detach();
            return true;
        } catch (const std::system_error&) {
            return false;
        }
    }

    // Asks the server to stop what the connection is doing, waiting for the
    // request to go out until the deadline at most: a server that cannot be
    // reached at all holds PQcancel up for as long as a connect can take.
    void cancel(PGconn* conn, Deadline until)
    {
        PGcancel* request = PQgetCancel(conn);
        if (!request)
            return;
        auto sent = std::make_shared<std::promise<void>>();
        std::future<void> done = sent->get_future();
        if (!detached([request, sent] {
                char why[256];
                PQcancel(request, why, sizeof why);
                PQfreeCancel(request);
                sent->set_value();
            })) {
            PQfreeCancel(request);
            return;
        }
        done.wait_until(until);
    }

    // A connect under way on a thread of its own. Whoever comes last, the
    // connect or the caller who stopped waiting for it, closes what it made.
    struct Connecting {
        std::mutex mutex;
        std::condition_variable ended;
        PGconn* conn = nullptr;
        bool done = false;
        bool leftBehind = false;
    };

    // PQconnectdbParams, which alone tries each host in turn for its
    // connect_timeout, waited for until the deadline; nullptr and late when
    // the deadline came first.
    PGconn* connectBy(
        std::vector<std::string> keywords, std::vector<std::string> values, Deadline deadline, bool& late)
    {
        late = false;
        const auto connect = [](const std::vector<std::string>& keys, const std::vector<std::string>& vals) {
            std::vector<const char*> k;
            std::vector<const char*> v;
            for (std::size_t i = 0; i < keys.size(); ++i) {
                k.push_back(keys[i].c_str());
                v.push_back(vals[i].c_str());
            }
            k.push_back(nullptr);
            v.push_back(nullptr);
            return PQconnectdbParams(k.data(), v.data(), 1);
        };
        auto state = std::make_shared<Connecting>();
        const bool started = detached([state, connect, keywords, values] {
            PGconn* conn = connect(keywords, values);
            bool leftBehind = false;
            {
                const std::lock_guard<std::mutex> lock(state->mutex);
                leftBehind = state->leftBehind;
                state->conn = conn;
                state->done = true;
            }
            if (leftBehind)
                PQfinish(conn);
            else
                state->ended.notify_one();
        });
        // Without a thread, connect_timeout alone bounds the wait.
        if (!started)
            return connect(keywords, values);
        std::unique_lock<std::mutex> lock(state->mutex);
        if (!state->ended.wait_until(lock, deadline, [&] { return state->done; })) {
            state->leftBehind = true;
            late = true;
            return nullptr;
        }
        return state->conn;
    }

    // How many hosts a URI's options name (host or hostaddr, apart by commas).
    long long hostCount(const PQconninfoOption* options)
    {
        long long hosts = 1;
        for (const PQconninfoOption* option = options; option->keyword; ++option) {
            const std::string_view keyword(option->keyword);
            if (!option->val || (keyword != "host" && keyword != "hostaddr"))
                continue;
            const std::string_view value(option->val);
            hosts = std::max(hosts, 1 + static_cast<long long>(std::count(value.begin(), value.end(), ',')));
        }
        return hosts;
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
    const long long hosts = hostCount(options);
    PQconninfoFree(options);
    // Later entries override the ones the URI expands to, earlier ones are
    // overridden by it: the URI may set its own timeout, never the encoding.
    // Each host has its share of the time left, so that one that does not
    // answer leaves time for the next.
    const Deadline deadline = waitsUntil();
    const long long left
        = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    bool late = left <= 0;
    if (!late) {
        const long long share = (left + hosts * 1000 - 1) / (hosts * 1000);
        m_conn = connectBy({"connect_timeout", "dbname", "client_encoding", "fallback_application_name"},
            {std::to_string(std::max<long long>(2, share)), m_uri, "WIN1252", "tavolin"}, deadline, late);
    }
    if (late) {
        m_timedOut = true;
        return Result::failure("The database server for " + m_database
            + " cannot be reached: it did not answer within " + describeLimit(m_limit) + ".");
    }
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

Deadline PgConnection::waitsUntil() const
{
    return m_callDeadline.value_or(Clock::now() + m_limit);
}

bool PgConnection::giveUp(Result& outcome)
{
    cancel(m_conn, m_callDeadline.value_or(Clock::now()));
    return timeIsUp(outcome);
}

bool PgConnection::timeIsUp(Result& outcome)
{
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

PgResult PgConnection::execute(const char* sql, const std::vector<std::string>* params,
    ExecStatusType expected, Result& outcome, Deadline deadline)
{
    m_failureState.clear();
    m_timedOut = false;
    if (!isOpen()) {
        outcome = Result::failure("There is no connection to " + m_database + ".");
        return PgResult(nullptr, PQclear);
    }
    // With no time left nothing is sent: the connection goes, and with it
    // any transaction it had open.
    if (Clock::now() >= deadline) {
        timeIsUp(outcome);
        return PgResult(nullptr, PQclear);
    }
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
    execute(sql, nullptr, expected, outcome, waitsUntil());
    return outcome;
}

Result PgConnection::commit()
{
    const Deadline end = waitsUntil();
    const Deadline now = Clock::now();
    Result outcome = Result::success();
    execute("COMMIT", nullptr, PGRES_COMMAND_OK, outcome, now + (end - now) * 2 / 3);
    return outcome;
}

PgResult PgConnection::query(const char* sql, const std::vector<std::string>& params, Result& outcome)
{
    return execute(sql, &params, PGRES_TUPLES_OK, outcome, waitsUntil());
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
    const Deadline deadline = waitsUntil();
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
            deadline = waitsUntil();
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

CallDeadline::CallDeadline(PgConnection& connection, Deadline deadline)
    : m_connection(connection)
    , m_saved(connection.callDeadline())
{
    connection.setCallDeadline(m_saved ? std::min(*m_saved, deadline) : deadline);
}

CallDeadline::CallDeadline(PgConnection& connection)
    : CallDeadline(connection, Clock::now() + connection.timeLimit())
{
}

CallDeadline::~CallDeadline()
{
    m_connection.setCallDeadline(m_saved);
}

LongerTimeLimit::LongerTimeLimit(PgConnection& connection, int times)
    : m_connection(connection)
    , m_limit(connection.timeLimit())
    , m_callDeadline(connection.callDeadline())
{
    connection.setTimeLimit(m_limit * times);
    connection.setCallDeadline(std::nullopt);
}

LongerTimeLimit::~LongerTimeLimit()
{
    m_connection.setTimeLimit(m_limit);
    if (m_callDeadline)
        m_connection.setCallDeadline(std::max(*m_callDeadline, Clock::now() + m_limit));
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
