#include "store/PgCopyBlocks.h"

#include "codec/Cp1252.h"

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

PgCopyBlocks::PgCopyBlocks(
    std::unique_ptr<PgConnection> connection, std::weak_ptr<SpareConnection> spare, std::string name)
    : m_connection(std::move(connection))
    , m_spare(std::move(spare))
    , m_name(std::move(name))
{
}

PgCopyBlocks::~PgCopyBlocks() = default;

Result PgCopyBlocks::open(const std::string& command, bool inIndexOrder, Deadline deadline)
{
    // The connection is this listing's alone: the call's deadline is set on
    // it until the first run is read, and taken off before it goes back to
    // the spare.
    m_connection->setCallDeadline(deadline);
    Result started = start(command, inIndexOrder);
    // A kept connection the server ended while it was idle is made again,
    // once; one whose time ran out is not tried a second time.
    if (!started && m_connection && !m_connection->isOpen() && !m_connection->timedOut())
        started = start(command, inIndexOrder);
    if (started)
        started = fill();
    if (m_connection)
        m_connection->setCallDeadline(std::nullopt);
    m_pending = started.ok();
    return started;
}

Result PgCopyBlocks::start(const std::string& command, bool inIndexOrder)
{
    if (Result opened = m_connection->open(); !opened)
        return opened;
    // A database in another encoding converts into Windows-1252 itself.
    const char* encoding = PQparameterStatus(m_connection->handle(), "server_encoding");
    m_fromUtf8 = encoding && std::strcmp(encoding, "UTF8") == 0;
    std::string settings = inIndexOrder ? "SET enable_sort = off" : "SET enable_sort = on";
    if (m_fromUtf8)
        settings += "; SET client_encoding = 'UTF8'";
    Result started = m_connection->run(settings.c_str());
    if (started)
        started = m_connection->run(command.c_str(), PGRES_COPY_OUT);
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
        char* row = nullptr;
        Result outcome = Result::success();
        const int length = m_connection->copyOut(&row, outcome);
        if (length > 0) {
            addRow(std::string_view(row, static_cast<std::size_t>(length)));
            PQfreemem(row);
            continue;
        }
        if (!outcome) {
            m_connection.reset();
            return outcome;
        }
        // The end: the connection is free for the next listing.
        m_connection->setCallDeadline(std::nullopt);
        if (auto spare = m_spare.lock(); spare && !*spare)
            *spare = std::move(m_connection);
        m_connection.reset();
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
            m_error = capitalised(m_name) + " could not be read to its end: " + filled.error();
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
