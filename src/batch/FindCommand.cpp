/*
 * Runs the find command: searches one history for the given text and writes what it found, either
 * as aligned plain text or through an export writer as CSV or a workbook. columns builds each row
 * in Windows-1252, and the text is converted to UTF-8 only as it is written. Identifiers are
 * masked unless shown, and only when shown does the search also match part of an identifier.
 */
#include "batch/FindCommand.h"

#include "batch/BatchCommands.h"
#include "batch/ExportSheets.h"
#include "codec/Cp1252.h"
#include "records/EvaluationSearch.h"

#include <algorithm>
#include <vector>

namespace tav {
namespace {

    // The columns of one evaluation, in Windows-1252 as stored.
    std::vector<std::string> columns(const FoundEvaluation& e, bool expanded, bool showIds)
    {
        // The job column appears only for the primary history, so the column count differs by
        // history; writeFound's header follows the same order.
        std::vector<std::string> row {e.date, e.name};
        if (!expanded)
            row.push_back(e.job);
        row.push_back(showIds ? e.identifier : maskedIdentifier(e.identifier));
        row.insert(row.end(), {e.code, e.greatest, e.secondary});
        return row;
    }

    // Each column as wide as its widest field, two blanks between columns:
    // the rows are decoded twice rather than held.
    void writeAligned(const FoundEvaluations& found, const FindOptions& options, std::ostream& out)
    {
        std::vector<std::size_t> widths;
        for (std::size_t r = 0; r < found.size(); ++r) {
            const std::vector<std::string> row = columns(found[r], options.expanded, options.showIds);
            widths.resize(row.size());
            // Widths are measured in Windows-1252 bytes, one per character, before conversion to
            // UTF-8, so columns line up even for characters outside ASCII.
            for (std::size_t i = 0; i < widths.size(); ++i)
                widths[i] = std::max(widths[i], row[i].size());
        }
        for (std::size_t r = 0; r < found.size(); ++r) {
            const std::vector<std::string> row = columns(found[r], options.expanded, options.showIds);
            std::string line;
            for (std::size_t i = 0; i < row.size(); ++i) {
                line += row[i];
                if (i + 1 < row.size())
                    line += std::string(widths[i] - row[i].size() + 2, ' ');
            }
            // Empty trailing fields would leave trailing blanks, so they are trimmed.
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            out << cp1252ToUtf8(line) << '\n';
        }
    }

} // namespace

void writeFound(const FoundEvaluations& found, bool expanded, bool showIds, ExportSheets& sheets)
{
    using enum CellKind;
    // The date column is tagged Date so that each kind of file writes it as a date.
    std::vector<ExportColumn> header {{"date", Date}, {"name", Text}};
    if (!expanded)
        header.push_back({"job", Text});
    header.insert(
        header.end(), {{"identifier", Text}, {"code", Text}, {"greatest", Text}, {"secondary", Text}});
    sheets.table("Found", header);
    for (std::size_t i = 0; i < found.size(); ++i) {
        std::vector<std::string> row = columns(found[i], expanded, showIds);
        for (std::string& field : row)
            field = cp1252ToUtf8(field);
        sheets.row(row);
    }
}

int runFind(const FindOptions& options, const BatchPorts& ports, std::ostream& out, std::ostream& err)
{
    const History history = options.expanded ? History::Expanded : History::Primary;
    const std::unique_ptr<HistoryStore> store = openSettingsHistory(ports);
    // The search text is converted to Windows-1252 to match the stored records; text that cannot
    // be converted is searched as given.
    const auto text = utf8ToCp1252Lossy(options.text);
    // Part of an identifier matches only when identifiers are shown.
    const EvaluationSearch search(
        text.value_or(options.text), options.showIds ? IdentifierWords::Within : IdentifierWords::Whole);
    const SearchResult result = findEvaluations(*store, history, search);
    // Damaged lines are reported but do not stop the listing.
    if (result.damaged > 0)
        err << "tavolin: " << damagedLinesNote(result.damaged, store->name(history)) << '\n';
    if (result.failed) {
        err << "tavolin: " << result.error << '\n';
        return FindFailed;
    }
    // The file's kind is CSV whenever --csv is given, even if a workbook path was also given.
    if (options.csv || !options.xlsx.empty()) {
        const ExportFormat format {
            options.csv ? ExportKind::Csv : ExportKind::Xlsx, ExportFields::Guarded, options.byteOrderMark};
        const std::unique_ptr<ExportSheets> sheets = exportSheets(format);
        writeFound(result.found, options.expanded, options.showIds, *sheets);
        std::string bytes;
        if (Result made = sheets->finish(bytes); !made) {
            err << "tavolin: " << made.error() << '\n';
            return FindFailed;
        }
        if (!writeExport(bytes, options.xlsx, ports.files, out, err))
            return FindFailed;
    } else {
        writeAligned(result.found, options, out);
    }
    // The output is flushed first, so a failed write shows in the stream's state.
    out << std::flush;
    if (!out) {
        err << "tavolin: the list could not be written\n";
        return FindFailed;
    }
    // Finding nothing is not a failure; it is told apart by exit status 1.
    return result.found.empty() ? FindNothing : FindFound;
}

} // namespace tav
