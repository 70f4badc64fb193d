/*
 * Keeps the progress file of one sheet import. The file is named by an FNV-1a checksum of the
 * sheet file, and its lines hold the first day and the rows pending or done, written as
 * comma-separated runs. The constructor reloads what an earlier run left. storing and stored
 * append a line before and after each batch, and the first append makes the file with the date
 * line. finish deletes the file.
 */
#include "batch/ImportLedger.h"

#include "platform/Files.h"
#include "platform/Lines.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace tav {
namespace {

    // "2-1001,1003": ascending rows as runs.
    std::string runsOf(const std::vector<int>& rows)
    {
        std::string text;
        for (std::size_t i = 0; i < rows.size();) {
            std::size_t j = i;
            // Extends the run while the next row is one more than the last; e.g. rows 2,3,4,7 give
            // "2-4,7".
            while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
                ++j;
            text += (text.empty() ? "" : ",") + std::to_string(rows[i]);
            if (j > i)
                text += "-" + std::to_string(rows[j]);
            i = j + 1;
        }
        return text;
    }

    void readRuns(std::string_view text, std::set<int>& rows)
    {
        while (!text.empty()) {
            const std::size_t comma = text.find(',');
            const std::string run(text.substr(0, comma));
            // The last run has no comma after it, so npos consumes what is left.
            text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
            const std::size_t dash = run.find('-');
            const int from = std::atoi(run.c_str());
            const int to = dash == std::string::npos ? from : std::atoi(run.c_str() + dash + 1);
            // atoi gives 0 for text without a number, and row > 0 then adds nothing; a reversed
            // run such as "5-3" adds nothing either.
            for (int row = from; row <= to && row > 0; ++row)
                rows.insert(row);
        }
    }

} // namespace

// FNV-1a: a file's identity, not a secret.
void ImportLedger::Checksum::add(std::string_view bytes)
{
    for (unsigned char c : bytes) {
        m_hash ^= c;
        // Each byte is xored in, then multiplied by the 64-bit FNV prime, wrapping modulo 2^64.
        m_hash *= 1099511628211ULL;
    }
}

std::string ImportLedger::pathFor(const std::string& folder, std::string_view sheetBytes)
{
    Checksum checksum;
    checksum.add(sheetBytes);
    return pathFor(folder, checksum);
}

std::string ImportLedger::pathFor(const std::string& folder, const Checksum& sheetBytes)
{
    // "Import-", 16 hex digits and ".progress" need 33 bytes with the terminator, well within 48.
    char name[48];
    std::snprintf(
        name, sizeof name, "Import-%016llx.progress", static_cast<unsigned long long>(sheetBytes.value()));
    // An empty folder or "." gives the bare file name.
    if (folder.empty() || folder == ".")
        return name;
    // A slash is added only when the folder does not already end with one.
    return folder + (folder.ends_with('/') ? "" : "/") + name;
}

ImportLedger::ImportLedger(Files& files, std::string path, const std::string& today)
    : m_files(files)
    , m_path(std::move(path))
    , m_date(today)
{
    const std::optional<std::string> kept = m_files.read(m_path);
    // With no file there, this is a fresh import dated today, and nothing is written until the
    // first batch.
    if (!kept)
        return;
    for (std::string_view line : splitLines(*kept)) {
        const std::size_t blank = line.find(' ');
        const std::string_view word = line.substr(0, blank);
        const std::string_view rest = blank == std::string_view::npos ? "" : line.substr(blank + 1);
        if (word == "date" && !rest.empty()) {
            // The date kept from the first run replaces today, so a rerun on another day compares
            // against the records stored that first day; m_dateWritten keeps a second date line
            // from being written.
            m_date = rest;
            m_dateWritten = true;
        } else if (word == "pending")
            readRuns(rest, m_pending);
        else if (word == "done")
            readRuns(rest, m_done);
    }
}

Result ImportLedger::write(const std::string& word, const std::vector<int>& rows)
{
    if (rows.empty())
        return Result::success();
    std::string lines;
    if (!m_dateWritten)
        lines += "date " + m_date + "\r\n";
    lines += word + " " + runsOf(rows) + "\r\n";
    // Made by the first write only: a ledger gone since (its drive unmounted)
    // is not made again where the histories are not.
    Result written
        = m_dateWritten ? m_files.appendToExisting(m_path, lines) : m_files.appendDurably(m_path, lines);
    if (written)
        m_dateWritten = true;
    return written;
}

Result ImportLedger::storing(const std::vector<int>& rows)
{
    // The in-memory set grows even when the write below fails.
    m_pending.insert(rows.begin(), rows.end());
    return write("pending", rows);
}

Result ImportLedger::stored(const std::vector<int>& rows)
{
    m_done.insert(rows.begin(), rows.end());
    return write("done", rows);
}

void ImportLedger::finish()
{
    // Any failure to remove the file is ignored.
    m_files.remove(m_path);
}

} // namespace tav
