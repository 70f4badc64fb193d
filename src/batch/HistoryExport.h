#pragma once

#include "batch/ExportSheets.h"
#include "platform/HistoryStore.h"

#include <cstddef>
#include <optional>
#include <string>

namespace tav {

// What an export of a history wrote.
struct ExportCounts {
    std::size_t records = 0;
    std::size_t damaged = 0; // lines that hold no record and were left out
};

// A history as a table named after its file: a header row of the record's
// field names, then one row per record, in UTF-8, the strengths and levels
// as numbers, the date as stored.
ExportCounts exportHistory(LineBlocks& lines, History history, ExportSheets& sheets);
// One history of a store; nullopt when it holds nothing yet (error left
// empty) or cannot be read to its end (error says why, and what was written
// to the sheets is to be thrown away).
std::optional<ExportCounts> exportHistory(
    HistoryStore& store, History history, ExportSheets& sheets, std::string& error);

// "2 damaged lines of History were left out." (empty when none were).
std::string damagedLinesNote(std::size_t damaged, const std::string& file);

} // namespace tav
