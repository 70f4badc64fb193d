#include "batch/HistoryExport.h"

#include "batch/Csv.h"
#include "expanded/ExpandedRecord.h"
#include "platform/Cp1252.h"
#include "records/HistoryRecord.h"

namespace tav {
namespace {

    // A name or job title as the export writes it.
    std::string freeText(const std::string& stored, ExportFields fields)
    {
        std::string text = cp1252ToUtf8(stored);
        return fields == ExportFields::Guarded ? formulaGuarded(std::move(text)) : text;
    }

} // namespace

HistoryCsv historyCsv(LineBlocks& history, ExportFields fields)
{
    HistoryCsv out;
    out.csv = csvLine({"PersonId", "ClepCode", "GreatestLetter", "GreatestStrength", "SecondaryLetter",
        "SecondaryStrength", "DecisionMethod", "StaminaLevel", "EvaluationDate", "PersonName", "JobTitle"});
    out.damaged = forEachHistoryRecord(history, [&out, fields](const HistoryRecord& r) {
        const Profile& p = r.profile;
        out.csv += csvLine({cp1252ToUtf8(r.PersonId), cp1252ToUtf8(p.ClepCode),
            cp1252ToUtf8(p.GreatestLetter), std::to_string(p.GreatestStrength),
            cp1252ToUtf8(p.SecondaryLetter), std::to_string(p.SecondaryStrength),
            std::to_string(p.DecisionMethod), std::to_string(p.StaminaLevel), cp1252ToUtf8(r.EvaluationDate),
            freeText(r.PersonName, fields), freeText(r.JobTitle, fields)});
        ++out.records;
    });
    return out;
}

HistoryCsv expandedHistoryCsv(LineBlocks& expandedHistory, ExportFields fields)
{
    HistoryCsv out;
    out.csv = csvLine({"PersonId", "ExpandedCode", "ExpandedGreatest", "ExpandedSecondary", "EvaluationDate",
        "PersonName"});
    out.damaged = forEachExpandedRecord(expandedHistory, [&out, fields](const ExpandedRecord& r) {
        out.csv += csvLine({cp1252ToUtf8(r.PersonId), cp1252ToUtf8(r.result.ExpandedCode),
            cp1252ToUtf8(r.result.ExpandedGreatest), cp1252ToUtf8(r.result.ExpandedSecondary),
            cp1252ToUtf8(r.EvaluationDate), freeText(r.PersonName, fields)});
        ++out.records;
    });
    return out;
}

HistoryCsv historyCsv(std::string_view history, ExportFields fields)
{
    TextBlocks lines(history);
    return historyCsv(lines, fields);
}

HistoryCsv expandedHistoryCsv(std::string_view expandedHistory, ExportFields fields)
{
    TextBlocks lines(expandedHistory);
    return expandedHistoryCsv(lines, fields);
}

std::optional<HistoryCsv> historyCsv(
    HistoryStore& store, History history, ExportFields fields, std::string& error)
{
    error.clear();
    auto lines = store.lines(history);
    if (!lines)
        return std::nullopt;
    HistoryCsv csv
        = history == History::Primary ? historyCsv(*lines, fields) : expandedHistoryCsv(*lines, fields);
    if (lines->failed()) {
        error = readFailure(store, history, *lines);
        return std::nullopt;
    }
    return csv;
}

std::string damagedLinesNote(std::size_t damaged, const std::string& file)
{
    if (damaged == 0)
        return {};
    return std::to_string(damaged) + (damaged == 1 ? " damaged line of " : " damaged lines of ") + file
        + (damaged == 1 ? " was" : " were") + " left out.";
}

} // namespace tav
