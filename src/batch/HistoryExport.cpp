/*
 * Writes one history as a spreadsheet table through ExportSheets. The table is named after the
 * history's file and has a fixed column list, followed by one row per decoded record. Each text
 * field is converted from Windows-1252 to UTF-8, and each number is written with std::to_string.
 * The store overload opens the history, runs the line-based export and turns a broken read into an
 * error message.
 */
#include "batch/HistoryExport.h"

#include "codec/Cp1252.h"
#include "records/ExpandedRecord.h"
#include "records/HistoryRecord.h"

namespace tav {
namespace {

    using enum CellKind;

    // The order of these columns must match the order in which each row's values are built below.
    const std::vector<ExportColumn> PrimaryColumns {{"PersonId", Text}, {"ClepCode", Text},
        {"GreatestLetter", Text}, {"GreatestStrength", Number}, {"SecondaryLetter", Text},
        {"SecondaryStrength", Number}, {"DecisionMethod", Number}, {"StaminaLevel", Number},
        {"EvaluationDate", Date}, {"PersonName", Text}, {"JobTitle", Text}};

    const std::vector<ExportColumn> ExpandedColumns {{"PersonId", Text}, {"ExpandedCode", Text},
        {"ExpandedGreatest", Text}, {"ExpandedSecondary", Text}, {"EvaluationDate", Date},
        {"PersonName", Text}};

} // namespace

ExportCounts exportHistory(LineBlocks& lines, History history, ExportSheets& sheets)
{
    ExportCounts counts;
    if (history == History::Primary) {
        sheets.table(historyFileName(history), PrimaryColumns);
        // Lines that decode to no record are skipped by the walk, which returns how many there
        // were.
        counts.damaged = forEachHistoryRecord(lines, [&](const HistoryRecord& r) {
            const Profile& p = r.profile;
            sheets.row({cp1252ToUtf8(r.PersonId), cp1252ToUtf8(p.ClepCode), cp1252ToUtf8(p.GreatestLetter),
                std::to_string(p.GreatestStrength), cp1252ToUtf8(p.SecondaryLetter),
                std::to_string(p.SecondaryStrength), std::to_string(p.DecisionMethod),
                std::to_string(p.StaminaLevel), cp1252ToUtf8(r.EvaluationDate), cp1252ToUtf8(r.PersonName),
                cp1252ToUtf8(r.JobTitle)});
            ++counts.records;
        });
    } else {
        sheets.table(historyFileName(history), ExpandedColumns);
        counts.damaged = forEachExpandedRecord(lines, [&](const ExpandedRecord& r) {
            sheets.row({cp1252ToUtf8(r.PersonId), cp1252ToUtf8(r.result.ExpandedCode),
                cp1252ToUtf8(r.result.ExpandedGreatest), cp1252ToUtf8(r.result.ExpandedSecondary),
                cp1252ToUtf8(r.EvaluationDate), cp1252ToUtf8(r.PersonName)});
            ++counts.records;
        });
    }
    return counts;
}

std::optional<ExportCounts> exportHistory(
    HistoryStore& store, History history, ExportSheets& sheets, std::string& error)
{
    error.clear();
    auto lines = store.lines(history);
    // A history not yet held gives nullopt with error left empty, which tells it apart from a
    // failed read.
    if (!lines)
        return std::nullopt;
    const ExportCounts counts = exportHistory(*lines, history, sheets);
    // The rows already written stay in sheets; only the error tells the caller to drop them.
    if (lines->failed()) {
        error = readFailure(store, history, *lines);
        return std::nullopt;
    }
    return counts;
}

std::string damagedLinesNote(std::size_t damaged, const std::string& file)
{
    if (damaged == 0)
        return {};
    // Example: 1 and "History" give "1 damaged line of History was left out."; 2 gives "2 damaged
    // lines of History were left out.".
    return std::to_string(damaged) + (damaged == 1 ? " damaged line of " : " damaged lines of ") + file
        + (damaged == 1 ? " was" : " were") + " left out.";
}

} // namespace tav
