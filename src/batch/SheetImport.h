#pragma once

#include "batch/SheetFile.h"
#include "platform/Result.h"

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tav {

class Files;
class HistoryStore;
class ImportLedger;

struct ImportCounts {
    std::size_t imported = 0;
    std::size_t skipped = 0; // already in History, field for field
    std::size_t refused = 0;
    // With a second keying: the answers that differ between the two files,
    // over the rows paired.
    std::size_t differingAnswers = 0;
};

// What one step of an import did: checked a row, or stored a batch of them.
struct RowOutcome {
    enum class Kind {
        // The row is a valid sheet; its record waits for its batch to be stored.
        Checked,
        Skipped,
        Refused,
        // A batch of records was stored, all for good (a dry run: would be).
        Stored,
        // History could not take a batch: nothing of it was stored, or what
        // was cannot be known (the reason says so), and the import stops.
        StoreFailed,
    };
    Kind kind = Kind::Checked;
    int row = 0; // Stored, StoreFailed: the batch's first row
    std::string reason; // Refused, StoreFailed: why
    // Stored, StoreFailed: the batch's rows and records, in the file's order.
    std::vector<int> rows;
    std::vector<HistoryRecord> records;
    // Refused: the file the row is of, when it is not the sheets' own.
    std::string file = {};
};

// Imports the sheets of a file a step at a time, so that a caller can show
// its progress and stop between steps. Each row is checked and scored as the
// primary response form does (scorePrimarySheet); a row whose record equals
// one already in History, or one taken earlier from the file, is skipped;
// the records of the other valid rows are appended to History a batch at a
// time (HistoryStore::appendBatch: all of a batch for good, or none of it),
// when batchSize of them wait or the rows run out. So a run killed halfway
// and run again stores each record once. A dry run checks and scores but
// stores nothing.
class SheetImport {
public:
    static constexpr std::size_t BatchSize = 1000;

    SheetImport(HistoryStore& store, Files& files, SheetFile sheets, std::string today, bool dryRun,
        std::size_t batchSize = BatchSize);

    // Keeps the rows stored in the ledger, and skips the rows an earlier run
    // of the same file stored (see ImportLedger). Call before begin().
    void keepLedger(ImportLedger& ledger) { m_ledger = &ledger; }
    // Reads the records of History the rows are compared with: a History
    // that cannot be read (not one that holds nothing yet) stops the import
    // before anything is stored, as a History that cannot be written does.
    // The first next() calls it when it was not called.
    Result begin();

    bool done() const
    {
        return m_stopped || (m_next >= m_sheets.rows.size() && m_batch.rows.empty() && !unpairedLeft());
    }
    std::size_t total() const { return m_sheets.rows.size(); }
    // Rows checked so far (their records may still wait for their batch).
    std::size_t position() const { return m_next; }
    // Takes a second, independent keying of the same sheets (`name` for
    // messages): each row is paired with the row of the same identifier
    // there, and refused unless the two agree in name, job title and every
    // answer; a row of either file without a partner is refused too (those
    // of the second file after the last of the first, with its name in the
    // reason). Call before the first next().
    void verifyAgainst(SheetFile second, std::string name);
    // Checks the next row, or stores the batch when it is full or no row is left.
    RowOutcome next();
    // Stores the records that wait for their batch, and takes no more rows:
    // stopping early keeps what was checked. Stored (maybe of no record) or
    // StoreFailed.
    RowOutcome stop();
    // Stored records: imported; the rows of a failed batch are in no count.
    const ImportCounts& counts() const { return m_counts; }

    // The last words of the import: how many sheets were imported, skipped
    // and refused, and, after a stop, which rows were not stored or not read.
    std::string summary() const;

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
    // Why the row's sheet and its partner's differ; empty when they agree.
    std::string partnerDifference(const PrimarySheet& sheet);
    std::optional<RowOutcome> refuseUnpaired();
    bool unpairedLeft() const;
    RowOutcome storeBatch();
    // Whether the sheet's record is one an earlier run of the file stored.
    bool storedEarlier(int row, const PrimarySheet& sheet);

    HistoryStore& m_store;
    Files& m_files;
    SheetFile m_sheets;
    std::string m_today;
    bool m_dryRun;
    std::size_t m_batchSize;
    // History's records of the import's date and those taken so far, encoded.
    std::unordered_set<std::string> m_stored;
    // The batch being gathered: its records' lines, rows and records.
    std::vector<std::string> m_lines;
    RowOutcome m_batch;
    // Each refused row by its index in the file's rows, with its reason.
    std::vector<std::pair<std::size_t, std::string>> m_refused;
    // The second keying: its sheets, their rows by identifier (upper-cased),
    // the rows paired so far, and its refused rows (in the first file's
    // columns) with their reasons.
    std::optional<SheetFile> m_second;
    std::string m_secondName;
    std::unordered_multimap<std::string, std::size_t> m_secondById;
    std::vector<bool> m_paired;
    std::size_t m_nextUnpaired = 0;
    std::vector<std::pair<CsvRecord, std::string>> m_refusedSecond;
    std::size_t m_next = 0;
    bool m_stopped = false;
    int m_notStoredFrom = 0; // the first row of a batch that failed
    int m_perhapsStoredTo = 0; // its last row, when whether it was stored cannot be known
    ImportCounts m_counts;
    ImportLedger* m_ledger = nullptr;
    std::optional<Result> m_begun;
};

// Where the refused rows of SHEETS.csv go: SHEETS.refused.csv beside it.
std::string refusedRowsPath(const std::string& sheetsPath);

} // namespace tav
