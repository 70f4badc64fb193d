/*
 * Runs an import one step per call of next(): each row of the first file is read into a sheet,
 * checked against its partner in a second keying when there is one, scored, compared with the
 * records of History kept by begin(), and gathered into a batch that storeBatch() appends in one
 * go. The ledger, when given, is told a batch's rows before and after the append, so a later run
 * can tell stored rows from rows cut off mid-append. Refused rows of both files are kept with
 * their reasons, written out by keepRefused(), and summary() reports counts and where a stop left
 * the file.
 */
#include "batch/SheetImport.h"

#include "batch/ImportLedger.h"

#include "codec/Cp1252.h"
#include "platform/Counts.h"
#include "platform/Files.h"
#include "platform/LineBlocks.h"
#include "store/HistoryStores.h"

#include <algorithm>

namespace tav {

// A batch size of zero is raised to one, so next() never stores an empty batch over and over.
SheetImport::SheetImport(HistoryStore& store, Files& files, SheetFile sheets, std::string today, bool dryRun,
    std::size_t batchSize)
    : m_store(store)
    , m_files(files)
    , m_sheets(std::move(sheets))
    , m_today(std::move(today))
    , m_dryRun(dryRun)
    , m_batchSize(std::max<std::size_t>(batchSize, 1))
{
    // The gathered batch is returned as storeBatch()'s outcome, so it carries the Stored kind from
    // the start.
    m_batch.kind = RowOutcome::Kind::Stored;
}

Result SheetImport::begin()
{
    // The result is kept, so later calls of next() read History once only and repeat its failure
    // without reading again.
    if (m_begun)
        return *m_begun;
    // Records are compared as they are stored: a line that does not decode
    // holds nothing to compare with. Only records of the import's date (and
    // of the day a resumed file's import began) can equal an imported one,
    // so only those are kept, and History is read a block at a time.
    const std::string first = m_ledger ? m_ledger->firstDate() : m_today;
    // Set before History is read and replaced only on a read failure, so a store whose lines()
    // yields nothing leaves begin() a success with nothing to compare.
    m_begun = Result::success();
    if (auto history = m_store.lines(History::Primary)) {
        forEachHistoryRecord(*history, [&](const HistoryRecord& record) {
            if (record.EvaluationDate == m_today || record.EvaluationDate == first)
                m_stored.insert(record.encode());
        });
        if (history->failed()) {
            // Clearing and stopping make the first next() return StoreFailed with row 0 before any
            // batch is gathered.
            m_stored.clear();
            m_stopped = true;
            m_begun = Result::failure(readFailure(m_store, History::Primary, *history));
        }
    }
    return *m_begun;
}

// The row is the file's row number, which the ledger keys by, not the index in rows.
bool SheetImport::storedEarlier(int row, const PrimarySheet& sheet)
{
    if (!m_ledger)
        return false;
    // When the ledger's first date is today, this check is not needed: next() catches the same
    // record in m_stored. The sheet is scored again with the first date because a record carries
    // its evaluation date and would never equal the earlier one otherwise.
    if (m_ledger->stored(row))
        return true;
    // Cut off while it was stored: in the history or not, as its record
    // of that day says.
    return m_ledger->perhapsStored(row) && m_ledger->firstDate() != m_today
        && m_stored.contains(scorePrimarySheet(sheet, m_ledger->firstDate()).record.encode());
}

RowOutcome SheetImport::refuse(std::size_t index, std::string reason)
{
    // The index, not the row, is kept so that refusedCsv() can reread the row's fields as they
    // were.
    ++m_counts.refused;
    m_refused.emplace_back(index, reason);
    return {RowOutcome::Kind::Refused, m_sheets.rows[index].row, std::move(reason), {}, {}};
}

void SheetImport::verifyAgainst(SheetFile second, std::string name)
{
    m_secondName = std::move(name);
    // Each identifier is trimmed of spaces and tabs and upper-cased here, as partnerDifference()
    // upper-cases the sheet's identifier. A row with the wrong field count gets an empty
    // identifier, so it can only pair with a sheet without one and is otherwise refused as
    // unpaired.
    m_paired.assign(second.rows.size(), false);
    for (std::size_t i = 0; i < second.rows.size(); ++i) {
        const CsvRecord row = second.rows[i];
        const std::string id
            = row.fields.size() == second.header.size() ? row.fields[second.idColumn] : std::string();
        const std::size_t start = id.find_first_not_of(" \t");
        const std::size_t end = id.find_last_not_of(" \t");
        m_secondById.emplace(
            upperCase(start == std::string::npos ? "" : id.substr(start, end + 1 - start)), i);
    }
    m_second = std::move(second);
}

std::string SheetImport::partnerDifference(const PrimarySheet& sheet)
{
    const std::string id = upperCase(sheet.PersonId);
    // The first partner not taken yet: a sheet keyed twice in each file pairs in order.
    auto [from, to] = m_secondById.equal_range(id);
    std::optional<std::size_t> partner;
    // Of several rows with the same identifier, the lowest index not yet paired is taken. For
    // example, rows 3 and 7 both keyed as A12: the first A12 sheet pairs with 3, the second with
    // 7, and a third finds none.
    for (auto it = from; it != to; ++it)
        if (!m_paired[it->second] && (!partner || it->second < *partner))
            partner = it->second;
    if (!partner)
        return "no row of " + m_secondName + " has this identifier";
    // Marked as paired even when the partner cannot be read or differs, so it is never refused
    // again as unpaired.
    m_paired[*partner] = true;
    const CsvRecord row = m_second->rows[*partner];
    SheetRow other = sheetOf(*m_second, row);
    const std::string where = "row " + std::to_string(row.row) + " of " + m_secondName;
    if (!other.sheet)
        return where + ": " + other.problem;
    std::vector<std::string> differences;
    if (upperCase(sheet.PersonName) != upperCase(other.sheet->PersonName))
        differences.push_back("the name differs");
    if (upperCase(sheet.JobTitle) != upperCase(other.sheet->JobTitle))
        differences.push_back("the job title differs");
    std::string items;
    int differing = 0;
    for (std::size_t item = 0; item < sheet.answers.size(); ++item)
        if (sheet.answers[item] != other.sheet->answers[item]) {
            // Item numbers are one-based and joined by commas, for example "items 3, 17 differ".
            items += (differing++ ? ", " : "") + std::to_string(item + 1);
        }
    m_counts.differingAnswers += static_cast<std::size_t>(differing);
    if (differing > 0)
        differences.push_back(
            (differing == 1 ? "item " : "items ") + items + (differing == 1 ? " differs" : " differ"));
    if (differences.empty())
        return {};
    std::string reason;
    for (const std::string& difference : differences)
        reason += (reason.empty() ? "" : ", ") + difference;
    return reason + " (" + where + ")";
}

bool SheetImport::unpairedLeft() const
{
    // Starts at m_nextUnpaired, past which refuseUnpaired() has already handled every row; min
    // keeps the start inside the vector. Without a second keying m_paired is empty and this is
    // false.
    return std::find(
               m_paired.begin() + static_cast<std::ptrdiff_t>(std::min(m_nextUnpaired, m_paired.size())),
               m_paired.end(), false)
        != m_paired.end();
}

std::optional<RowOutcome> SheetImport::refuseUnpaired()
{
    if (!m_second)
        return std::nullopt;
    // Each call refuses one unpaired row, in the second file's order, so next() returns one
    // outcome a step.
    while (m_nextUnpaired < m_paired.size() && m_paired[m_nextUnpaired])
        ++m_nextUnpaired;
    if (m_nextUnpaired >= m_paired.size())
        return std::nullopt;
    const CsvRecord& row = m_second->rows[m_nextUnpaired++];
    // In the first file's columns, so that the list of refused rows keeps one header.
    CsvRecord moved {std::vector<std::string>(m_sheets.header.size()), row.row, row.unclosedQuote};
    // Fields are copied by matching column keys; a first-file column the second file lacks stays
    // empty, and when the second header repeats a key, its last such column wins.
    for (std::size_t column = 0; column < m_sheets.header.size(); ++column)
        for (std::size_t own = 0; own < m_second->header.size() && own < row.fields.size(); ++own)
            if (columnKey(m_second->header[own]) == columnKey(m_sheets.header[column]))
                moved.fields[column] = row.fields[own];
    std::string reason = "no row of the first keying has this identifier";
    ++m_counts.refused;
    m_refusedSecond.emplace_back(std::move(moved), reason);
    return RowOutcome {RowOutcome::Kind::Refused, row.row, std::move(reason), {}, {}, m_secondName};
}

RowOutcome SheetImport::next()
{
    if (Result begun = begin(); !begun)
        return {RowOutcome::Kind::StoreFailed, 0, begun.error(), {}, {}};
    // A full batch is stored on the call after its last row was checked, before another row is
    // read.
    if (m_batch.rows.size() >= m_batchSize)
        return storeBatch();
    if (m_next >= m_sheets.rows.size()) {
        // Once the first file is done, the second file's unpaired rows are refused one per call
        // before the final batch is stored.
        if (auto unpaired = refuseUnpaired())
            return *unpaired;
        return storeBatch();
    }
    const std::size_t index = m_next++;
    const CsvRecord& row = m_sheets.rows[index];
    SheetRow read = sheetOf(m_sheets, row);
    if (!read.sheet)
        return refuse(index, std::move(read.problem));
    // A difference refuses the row before it is scored, so a disagreeing pair never reaches
    // History.
    if (m_second)
        if (std::string difference = partnerDifference(*read.sheet); !difference.empty())
            return refuse(index, std::move(difference));
    ScoredSheet scored = scorePrimarySheet(*read.sheet, m_today);
    if (scored.refusal)
        return refuse(index, cp1252ToUtf8(scored.refusal->reason));
    // Counted as skipped, and its record is not added to m_stored, so the same sheet later in the
    // file is checked against the ledger again.
    if (storedEarlier(row.row, *read.sheet)) {
        ++m_counts.skipped;
        return {RowOutcome::Kind::Skipped, row.row, {}, {}, {}};
    }
    std::string line = scored.record.encode();
    // Taken as it is checked, so that a sheet the file holds twice is
    // skipped the second time, in the same batch or a later one.
    if (!m_stored.insert(line).second) {
        ++m_counts.skipped;
        return {RowOutcome::Kind::Skipped, row.row, {}, {}, {}};
    }
    m_lines.push_back(std::move(line));
    m_batch.rows.push_back(row.row);
    m_batch.records.push_back(std::move(scored.record));
    return {RowOutcome::Kind::Checked, row.row, {}, {}, {}};
}

RowOutcome SheetImport::stop()
{
    // After a stop, including a failed store, nothing more is appended; the outcome stores no
    // record.
    if (m_stopped)
        return {RowOutcome::Kind::Stored, 0, {}, {}, {}};
    RowOutcome stored = storeBatch();
    m_stopped = true;
    return stored;
}

RowOutcome SheetImport::storeBatch()
{
    RowOutcome batch = std::move(m_batch);
    // The fresh batch must get the Stored kind again, as the constructor gave it.
    m_batch = {};
    m_batch.kind = RowOutcome::Kind::Stored;
    std::vector<std::string> lines = std::move(m_lines);
    m_lines.clear();
    // The outcome's row is the batch's first row; an empty batch (rows run out with none waiting)
    // reports row 0.
    batch.row = batch.rows.empty() ? 0 : batch.rows.front();
    if (!m_dryRun) {
        // Nothing goes beside histories that are gone (a drive unmounted).
        Result appended = m_store.stillThere();
        // The ledger hears of the rows before the append, so a cut-off append leaves them "perhaps
        // stored" rather than unknown.
        if (appended && m_ledger)
            appended = m_ledger->storing(batch.rows);
        if (appended)
            appended = m_store.appendBatch(History::Primary, lines);
        // Stored for good: a ledger that cannot say so leaves the batch
        // "perhaps stored", which a later run compares with the history.
        if (appended && m_ledger && m_store.stillThere())
            (void)m_ledger->stored(batch.rows);
        if (!appended) {
            // The failed batch's first row, and its last when the store cannot say whether it was
            // appended, feed summary(); rows after the batch are never read.
            m_stopped = true;
            m_notStoredFrom = batch.row;
            m_perhapsStoredTo = outcomeUnknown(appended.error()) ? batch.rows.back() : 0;
            batch.kind = RowOutcome::Kind::StoreFailed;
            batch.reason = appended.error();
            return batch;
        }
    }
    // A dry run reaches this line too, so its count says what would have been imported.
    m_counts.imported += batch.records.size();
    return batch;
}

namespace {

    // The fields of a row without the columns a refused list adds.
    std::vector<std::string> ownFields(
        const std::vector<std::string>& header, std::vector<std::string> fields)
    {
        // Walks backward so that an erased column does not shift the columns still to be looked
        // at; columns past the shorter of header and fields are kept as they are.
        for (std::size_t i = std::min(header.size(), fields.size()); i-- > 0;) {
            const std::string key = columnKey(header[i]);
            if (key == "row" || key == "reason")
                fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return fields;
    }

} // namespace

std::string SheetImport::refusedCsv() const
{
    // The header passes through ownFields() too, so a list made from a refused list keeps one row
    // and one reason column.
    std::vector<std::string> header = ownFields(m_sheets.header, m_sheets.header);
    header.push_back("row");
    header.push_back("reason");
    std::string csv = csvLine(header);
    for (const auto& [index, reason] : m_refused) {
        const CsvRecord& row = m_sheets.rows[index];
        // A row too long to be held keeps no fields: its number and reason
        // stand in their columns.
        std::vector<std::string> fields = ownFields(m_sheets.header,
            row.fields.empty() ? std::vector<std::string>(m_sheets.header.size()) : row.fields);
        fields.push_back(std::to_string(row.row));
        fields.push_back(reason);
        csv += csvLine(fields);
    }
    for (const auto& [row, reason] : m_refusedSecond) {
        std::vector<std::string> fields = ownFields(m_sheets.header, row.fields);
        fields.push_back(std::to_string(row.row));
        fields.push_back(reason);
        csv += csvLine(fields);
    }
    return csv;
}

Result SheetImport::keepRefused(const std::string& path) const
{
    if (m_refused.empty() && m_refusedSecond.empty()) {
        m_files.remove(path);
        return Result::success();
    }
    return m_files.replace(path, refusedCsv());
}

// For example "in/june.csv" gives "in/june.refused.csv", "in.d/june" gives
// "in.d/june.refused.csv", and ".sheets" gives ".sheets.refused.csv".
std::string refusedRowsPath(const std::string& sheetsPath)
{
    // The file name's first character is never an extension's dot (".sheets").
    const std::size_t slash = sheetsPath.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = sheetsPath.rfind('.');
    // The dot must fall after the last slash to be the name's extension.
    const bool hasExtension = dot != std::string::npos && dot > nameStart;
    return (hasExtension ? sheetsPath.substr(0, dot) : sheetsPath) + ".refused.csv";
}

std::string SheetImport::summary() const
{
    std::string text = grouped(m_counts.imported) + (m_dryRun ? " would be imported, " : " imported, ")
        + grouped(m_counts.skipped) + " skipped as already imported, " + grouped(m_counts.refused)
        + " refused.";
    if (m_second)
        text += "  Keyed twice: " + counted(m_counts.differingAnswers, "answer") + " differed between "
            + m_secondName + " and the first keying.";
    // Rows checked so far include those of a failed batch, so notRead counts only rows never
    // reached.
    const std::size_t notRead = total() - position();
    // For example a batch of rows 1001 to 1200 failing with an unknown outcome reads "whether the
    // sheets of rows 1001 to 1200 were stored cannot be known"; with a known failure it reads "no
    // sheet from row 1001 on was stored".
    if (m_perhapsStoredTo > 0)
        text += "  Stopped: whether "
            + (m_perhapsStoredTo == m_notStoredFrom
                    ? "the sheet of row " + std::to_string(m_notStoredFrom) + " was"
                    : "the sheets of rows " + std::to_string(m_notStoredFrom) + " to "
                        + std::to_string(m_perhapsStoredTo) + " were")
            + " stored cannot be known; no sheet after row " + std::to_string(m_perhapsStoredTo)
            + " was stored.";
    else if (m_notStoredFrom > 0)
        text += "  Stopped: no sheet from row " + std::to_string(m_notStoredFrom) + " on was stored.";
    else if (notRead > 0)
        text += "  Stopped before the last " + counted(notRead, "row") + ".";
    return text;
}

} // namespace tav
