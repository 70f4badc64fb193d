#pragma once

#include "platform/HistoryStore.h"
#include "platform/LineBlocks.h"
#include "platform/Result.h"
#include "store/PgConnection.h"

#include <memory>
#include <string>
#include <utility>

namespace tav {

// The lines of a history in stored order, streamed by COPY on a connection
// of their own, so that the store's connection stays free for lookups and
// appends while a listing is open. The server sends on while the caller
// reads; this holds a run of about RunSize bytes at a time, and sees the
// history as it was when open() ran. Read to its end, the listing hands its
// connection back to the spare it came from (when that is empty and still
// there); one left half-read closes its connection with it.
class PgCopyBlocks : public LineBlocks {
public:
    static constexpr std::size_t RunSize = std::size_t {1} << 18;

    // name: how messages name the history ("the history table of ...").
    PgCopyBlocks(
        std::unique_ptr<PgConnection> connection, std::weak_ptr<SpareConnection> spare, std::string name);
    ~PgCopyBlocks() override;

    // Connects if need be, starts the COPY ... TO STDOUT of one text column
    // that command is and reads the first run, all by the deadline. A sorted
    // listing reads the table in the order of its index rather than sorting
    // it all on the server's disk; a filtered one lets the server choose.
    // Each later run waits the connection's time limit at most.
    Result open(const std::string& command, bool inIndexOrder, Deadline deadline);
    // Whether the listing holds no line at all (after open()).
    bool empty() const { return m_run.empty(); }

    std::string_view next() override;
    bool failed() const override { return m_failed; }
    std::string error() const override { return m_error; }

private:
    Result start(const std::string& command, bool inIndexOrder);
    // The next run into m_run, each line with its CR LF; empty at the end.
    Result fill();
    // One row of COPY's text format (with its "\n") as a line.
    void addRow(std::string_view row);

    std::unique_ptr<PgConnection> m_connection;
    std::weak_ptr<SpareConnection> m_spare;
    std::string m_name;
    // The rows come as UTF-8, turned into Windows-1252 here rather than by
    // the server, which would spend more time on it than on the rest.
    bool m_fromUtf8 = false;
    std::string m_run;
    // m_run holds lines that did not go out yet.
    bool m_pending = false;
    bool m_failed = false;
    std::string m_error;
};

// Lines already in memory, owned: the answer of a small query.
class HeldBlocks : public LineBlocks {
public:
    explicit HeldBlocks(std::string text, bool failed = false)
        : m_text(std::move(text))
        , m_failed(failed)
    {
    }
    std::string_view next() override { return std::exchange(m_given, true) ? std::string_view {} : m_text; }
    bool failed() const override { return m_failed; }

private:
    std::string m_text;
    bool m_given = false;
    bool m_failed;
};

// The rows of a one-column result as lines, each with its CR LF.
std::string linesOf(const PGresult* result);

} // namespace tav
