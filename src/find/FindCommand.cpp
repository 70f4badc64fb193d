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
    std::vector<std::string> columns(const FoundEvaluation& e, const FindOptions& options)
    {
        std::vector<std::string> row {e.date, e.name};
        if (!options.expanded)
            row.push_back(e.job);
        row.push_back(options.showIds ? e.identifier : maskedIdentifier(e.identifier));
        row.insert(row.end(), {e.code, e.greatest, e.secondary});
        return row;
    }

    void writeCsv(const std::vector<FoundEvaluation>& found, const FindOptions& options, std::ostream& out)
    {
        out << (options.expanded ? "date,name,identifier,code,greatest,secondary\r\n"
                                 : "date,name,job,identifier,code,greatest,secondary\r\n");
        for (const FoundEvaluation& e : found) {
            std::vector<std::string> row = columns(e, options);
            for (std::string& field : row)
                field = formulaGuarded(cp1252ToUtf8(field));
            out << csvLine(row);
        }
    }

    // Each column as wide as its widest field, two blanks between columns.
    void writeAligned(
        const std::vector<FoundEvaluation>& found, const FindOptions& options, std::ostream& out)
    {
        std::vector<std::vector<std::string>> rows;
        rows.reserve(found.size());
        std::vector<std::size_t> widths;
        for (const FoundEvaluation& e : found) {
            rows.push_back(columns(e, options));
            widths.resize(rows.back().size());
            for (std::size_t i = 0; i < widths.size(); ++i)
                widths[i] = std::max(widths[i], rows.back()[i].size());
        }
        for (const auto& row : rows) {
            std::string line;
            for (std::size_t i = 0; i < row.size(); ++i) {
                line += row[i];
                if (i + 1 < row.size())
                    line += std::string(widths[i] - row[i].size() + 2, ' ');
            }
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            out << cp1252ToUtf8(line) << '\n';
        }
    }

} // namespace

int runFind(const FindOptions& options, const BatchPorts& ports, std::ostream& out, std::ostream& err)
{
    const History history = options.expanded ? History::Expanded : History::Primary;
    const std::unique_ptr<HistoryStore> store = openSettingsHistory(ports);
    const auto text = utf8ToCp1252Lossy(options.text);
    const SearchResult result
        = findEvaluations(*store, history, EvaluationSearch(text.value_or(options.text)));
    if (result.damaged > 0)
        err << "tavolin: " << damagedLinesNote(result.damaged, store->name(history)) << '\n';
    if (result.failed) {
        err << "tavolin: cannot read " << store->name(history) << " to its end\n";
        return FindFailed;
    }
    if (options.csv)
        writeCsv(result.found, options, out);
    else
        writeAligned(result.found, options, out);
    out << std::flush;
    if (!out) {
        err << "tavolin: the list could not be written\n";
        return FindFailed;
    }
    return result.found.empty() ? FindNothing : FindFound;
}

} // namespace tav
