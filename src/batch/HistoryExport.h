#pragma once

#include "platform/HistoryStore.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tav {

// How names and job titles are written: guarded against a spreadsheet
// running them as formulas (see formulaGuarded), or as stored.
enum class ExportFields { Guarded, Raw };

// A history file as CSV: a header row of the record's field names, then one
// row per record, in UTF-8, numbers as numbers.
struct HistoryCsv {
    std::string csv;
    std::size_t records = 0;
    std::size_t damaged = 0; // lines that hold no record and were left out
};

// From the lines of History.
HistoryCsv historyCsv(LineBlocks& history, ExportFields fields = ExportFields::Guarded);
HistoryCsv historyCsv(std::string_view history, ExportFields fields = ExportFields::Guarded);
// From the lines of History2.
HistoryCsv expandedHistoryCsv(LineBlocks& expandedHistory, ExportFields fields = ExportFields::Guarded);
HistoryCsv expandedHistoryCsv(std::string_view expandedHistory, ExportFields fields = ExportFields::Guarded);
// One history of a store; nullopt when it holds nothing yet (error left
// empty) or cannot be read to its end (error says why).
std::optional<HistoryCsv> historyCsv(
    HistoryStore& store, History history, ExportFields fields, std::string& error);

// "2 damaged lines of History were left out." (empty when none were).
std::string damagedLinesNote(std::size_t damaged, const std::string& file);

} // namespace tav
