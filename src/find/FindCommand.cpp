/*
 * Runs the `tavolin find` command. runFind opens the history the options name and builds an
 * EvaluationSearch from the text. It then runs findEvaluations, notes damaged lines and any
 * failure on err, and writes the matches to out, either as aligned columns or as CSV. Both forms
 * take their cells from columns(), which leaves out the job for expanded evaluations and masks
 * identifiers unless they are asked for. The exit status tells found, nothing found and failure
 * apart.
 */
#include "find/FindCommand.h"

#include "batch/BatchCommands.h"
#include "batch/Csv.h"
#include "find/EvaluationSearch.h"
#include "platform/Cp1252.h"

#include <algorithm>
#include <vector>

namespace tav {
namespace {

    // The columns of one evaluation, in Windows-1252 as stored.
    std::vector<std::string> columns(const FoundEvaluation& e, bool expanded, bool showIds)
    {
        // The columns follow the order of the CSV header in foundCsv.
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
        // The first pass only measures the rows; for a given set of options every row has the same
        // number of columns.
        std::vector<std::size_t> widths;
        for (std::size_t r = 0; r < found.size(); ++r) {
            const std::vector<std::string> row = columns(found[r], options.expanded, options.showIds);
            widths.resize(row.size());
            for (std::size_t i = 0; i < widths.size(); ++i)
                widths[i] = std::max(widths[i], row[i].size());
        }
        for (std::size_t r = 0; r < found.size(); ++r) {
            const std::vector<std::string> row = columns(found[r], options.expanded, options.showIds);
            std::string line;
            for (std::size_t i = 0; i < row.size(); ++i) {
                line += row[i];
                // Each field but the last is padded to its column's width plus two blanks; a field
                // "Ann" in a column 10 wide is followed by 9 blanks.
                if (i + 1 < row.size())
                    line += std::string(widths[i] - row[i].size() + 2, ' ');
            }
            // Blanks left by empty trailing fields are trimmed.
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            // The widths count Windows-1252 bytes, one per character, so the columns line up by
            // character even after the conversion to UTF-8.
            out << cp1252ToUtf8(line) << '\n';
        }
    }

} // namespace

std::string foundCsv(const FoundEvaluations& found, bool expanded, bool showIds)
{
    // The header ends in CRLF, like every row written by csvLine.
    std::string csv = expanded ? "date,name,identifier,code,greatest,secondary\r\n"
                               : "date,name,job,identifier,code,greatest,secondary\r\n";
    for (std::size_t i = 0; i < found.size(); ++i) {
        std::vector<std::string> row = columns(found[i], expanded, showIds);
        for (std::string& field : row)
            field = formulaGuarded(cp1252ToUtf8(field));
        csv += csvLine(row);
    }
    return csv;
}

int runFind(const FindOptions& options, const BatchPorts& ports, std::ostream& out, std::ostream& err)
{
    const History history = options.expanded ? History::Expanded : History::Primary;
    const std::unique_ptr<HistoryStore> store = openSettingsHistory(ports);
    // When the text cannot be converted, it is searched as it was typed.
    const auto text = utf8ToCp1252Lossy(options.text);
    // Part of an identifier matches only when identifiers are shown.
    const EvaluationSearch search(
        text.value_or(options.text), options.showIds ? IdentifierWords::Within : IdentifierWords::Whole);
    const SearchResult result = findEvaluations(*store, history, search);
    // Damaged lines are only noted; they do not change the exit status.
    if (result.damaged > 0)
        err << "tavolin: " << damagedLinesNote(result.damaged, store->name(history)) << '\n';
    // A failed read writes nothing to out, even when some evaluations were already found.
    if (result.failed) {
        err << "tavolin: " << result.error << '\n';
        return FindFailed;
    }
    if (options.csv)
        out << foundCsv(result.found, options.expanded, options.showIds);
    else
        writeAligned(result.found, options, out);
    // The stream is flushed before its state is checked, so a write that fails on flush is
    // reported as well.
    out << std::flush;
    if (!out) {
        err << "tavolin: the list could not be written\n";
        return FindFailed;
    }
    return result.found.empty() ? FindNothing : FindFound;
}

} // namespace tav
