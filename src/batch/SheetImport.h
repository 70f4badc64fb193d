#pragma once

#include "batch/SheetFile.h"
#include "platform/Result.h"

#include <functional>
#include <string>
#include <unordered_set>

namespace tav {

class Files;
class HistoryStore;

struct ImportCounts {
    std::size_t imported = 0;
    std::size_t skipped = 0; // already in History, field for field
    std::size_t refused = 0;
};

struct RowOutcome {
    enum class Kind {
        Imported,
        Skipped,
        Refused,
        // History could not take the record: nothing of the row was stored,
        // and the import stops.
        StoreFailed,
        // The record was stored but its report could not be printed; the
        // import stops.
        ReportFailed,
    };
    Kind kind = Kind::Imported;
    int row = 0;
    std::string reason; // Refused, StoreFailed: why
};

// Imports the sheets of a file one row at a time, so that a caller can show
// its progress and stop between rows. Each row is checked and scored as the
// primary response form does (scorePrimarySheet); a row whose record equals
// one already in History is skipped; any other valid row is appended to
// History with one durable write, and then its report printed when a report
// function is given. A dry run checks and scores but stores and prints nothing.
class SheetImport {
public:
    // Prints the report of a stored evaluation; false when it did not print.
    using Report = std::function<bool(const HistoryRecord&)>;

    SheetImport(HistoryStore& store, Files& files, SheetFile sheets, std::string today, bool dryRun,
        Report report = {});

    bool done() const { return m_stopped || m_next >= m_sheets.rows.size(); }
    std::size_t total() const { return m_sheets.rows.size(); }
    // Rows taken so far.
    std::size_t position() const { return m_next; }
    RowOutcome next();
    const ImportCounts& counts() const { return m_counts; }

    // The refused rows as CSV: the file's header and each refused row as it
    // was read, followed by its row number and reason, ready to be corrected
    // and imported again (the two extra columns are ignored then; a list made
    // from such a file replaces them rather than adding two more).
    std::string refusedCsv() const;
    // Writes refusedCsv() to path; where nothing was refused, a list left by
    // an earlier run is removed instead, so that it never outlives its rows.
    Result keepRefused(const std::string& path) const;

private:
    RowOutcome refuse(std::size_t index, std::string reason);

    HistoryStore& m_store;
    Files& m_files;
    SheetFile m_sheets;
    std::string m_today;
    bool m_dryRun;
    Report m_report;
    std::unordered_set<std::string> m_stored; // History's records, encoded
    // Each refused row by its index in the file's rows, with its reason.
    std::vector<std::pair<std::size_t, std::string>> m_refused;
    std::size_t m_next = 0;
    bool m_stopped = false;
    ImportCounts m_counts;
};

// Where the refused rows of SHEETS.csv go: SHEETS.refused.csv beside it.
std::string refusedRowsPath(const std::string& sheetsPath);

// The last words of an import: how many sheets were imported, skipped and
// refused, and how many rows were not read (after a stop).
std::string importSummary(const ImportCounts& counts, bool dryRun, std::size_t notRead);

} // namespace tav
