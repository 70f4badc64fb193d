#pragma once

#include "batch/Csv.h"
#include "primary/PrimarySheet.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

// A CSV file of primary answer sheets: a header row naming the columns `id`,
// `name`, `job` and `1` to `40` (the answers in item order), then one sheet a
// row. Columns are found by name, in any order, without regard to case or
// blanks; other columns (a time stamp, a row number, a reason) are left alone.
// Rows whose fields are all empty are no sheets and are dropped.
struct SheetFile {
    std::vector<std::string> header; // UTF-8, as read
    std::vector<CsvRecord> rows;
    std::size_t idColumn = 0;
    std::size_t nameColumn = 0;
    std::size_t jobColumn = 0;
    std::array<std::size_t, AnswerGrid::Items> answerColumns {};
};

struct SheetFileRead {
    std::optional<SheetFile> file;
    std::string error; // why the file cannot be read, when it cannot
};

// A header's name for a column as the import matches it: lower case, no
// blanks around it.
std::string columnKey(std::string_view name);

// The sheets in a file's bytes (see csvText for the encodings taken).
SheetFileRead readSheetFile(std::string_view bytes);

// One row as an answer sheet: its fields with blanks around them dropped, in
// Windows-1252; or why it cannot be one (fields missing or too many, a
// character Windows-1252 cannot hold, quotes never closed).
struct SheetRow {
    std::optional<PrimarySheet> sheet;
    std::string problem;
};
SheetRow sheetOf(const SheetFile& file, const CsvRecord& row);

} // namespace tav
