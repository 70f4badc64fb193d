#include "store/PgCopyBlocks.h"

#include "platform/Cp1252.h"
#include "store/HistoryTables.h"

#include <cstring>

namespace tav {
namespace {

    bool isAscii(std::string_view text)
    {
        unsigned char all = 0;
        for (char c : text)
            all |= static_cast<unsigned char>(c);
        return all < 0x80;
    }

    // What a backslash and the character after it stand for in COPY's text
    // format (it writes no other escapes).
    char unescaped(char c)
    {
        switch (c) {
        case 'b':
            return '\b';
        case 'f':
            return '\f';
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        case 't':
            return '\t';
        case 'v':
            return '\v';
        default:
            return c;
        }
    }

} // namespace

PgCopyBlocks::PgCopyBlocks(const std::string& uri, History history)
    : m_connection(std::make_unique<PgConnection>(uri))
    , m_history(history)
{
}

PgCopyBlocks::~PgCopyBlocks() = default;

Result PgCopyBlocks::open()
{
    if (Result opened = m_connection->open(); !opened)
        return opened;
    // A database in another encoding converts into Windows-1252 itself.
    const char* encoding = PQparameterStatus(m_connection->handle(), "server_encoding");
    m_fromUtf8 = encoding && std::strcmp(encoding, "UTF8") == 0;
    // The order comes from the index on stored_order, never from sorting
    // the whole table on the server's disk.
    const char* settings
        = m_fromUtf8 ? "SET client_encoding = 'UTF8'; SET enable_sort = off" : "SET enable_sort = off";
    Result started = m_connection->run(settings);
    if (started)
        started = m_connection->run(listingCommand(m_history), PGRES_COPY_OUT);
    if (started)
        started = fill();
    m_pending = started.ok();
    return started;
}

void PgCopyBlocks::addRow(std::string_view row)
{
    if (row.ends_with('\n'))
        row.remove_suffix(1);
    if (row.find('\\') == std::string_view::npos) {
        m_run += row;
    } else {
        for (std::size_t i = 0; i < row.size(); ++i)
            m_run += row[i] == '\\' && i + 1 < row.size() ? unescaped(row[++i]) : row[i];
    }
    m_run += "\r\n";
}

Result PgCopyBlocks::fill()
{
    m_run.clear();
    while (m_connection && m_run.size() < RunSize) {
        PGconn* conn = m_connection->handle();
        char* row = nullptr;
        const int length = PQgetCopyData(conn, &row, 0);
        if (length > 0) {
            addRow(std::string_view(row, static_cast<std::size_t>(length)));
            PQfreemem(row);
            continue;
        }
        // The end of the rows (-1) or an error (-2): the result says which.
        PgResult end(PQgetResult(conn), PQclear);
        while (PGresult* more = PQgetResult(conn))
            PQclear(more);
        const bool done = length == -1 && end && PQresultStatus(end.get()) == PGRES_COMMAND_OK;
        Result outcome = done ? Result::success() : Result::failure(resultError(conn, end.get()));
        m_connection.reset();
        if (!outcome)
            return outcome;
    }
    if (m_fromUtf8 && !isAscii(m_run))
        if (auto converted = utf8ToCp1252Lossy(m_run))
            m_run = std::move(*converted);
    return Result::success();
}

std::string_view PgCopyBlocks::next()
{
    if (m_failed)
        return {};
    if (!std::exchange(m_pending, false)) {
        if (Result filled = fill(); !filled) {
            m_failed = true;
            m_error = "The history table could not be read to its end: " + filled.error();
            return {};
        }
    }
    return m_run;
}

std::string linesOf(const PGresult* result)
{
    const int rows = PQntuples(result);
    std::size_t size = 0;
    for (int row = 0; row < rows; ++row)
        size += static_cast<std::size_t>(PQgetlength(result, row, 0)) + 2;
    std::string lines;
    lines.reserve(size);
    for (int row = 0; row < rows; ++row) {
        lines.append(PQgetvalue(result, row, 0), static_cast<std::size_t>(PQgetlength(result, row, 0)));
        lines += "\r\n";
    }
    return lines;
}

} // namespace tav
