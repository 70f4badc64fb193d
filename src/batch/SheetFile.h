#pragma once

#include "batch/Csv.h"
#include "primary/PrimarySheet.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

class Files;

// A CSV file of primary answer sheets: a header row naming the columns `id`,
// `name`, `job` and `1` to `40` (the answers in item order), then one sheet a
// row. Columns are found by name, in any order, without regard to case or
// blanks; other columns (a time stamp, a row number, a reason) are left alone.
// Rows whose fields are all empty are no sheets and are dropped.
struct SheetFile {
    std::vector<std::string> header; // UTF-8, as read
    CsvRecords rows;
    std::size_t idColumn = 0;
    std::size_t nameColumn = 0;
    std::size_t jobColumn = 0;
    std::array<std::size_t, AnswerGrid::Items> answerColumns {};
};

struct SheetFileRead {
    std::optional<SheetFile> file;
    std::string error; // why the file cannot be read, when it cannot
    // The file could not be opened or read to its end (error is empty then).
    bool unreadable = false;
};

// A header's name for a column as the import matches it: lower case, no
// blanks around it.
std::string columnKey(std::string_view name);

// Reads a file of sheets handed over in pieces, holding its rows (each within
// the limits of CsvReader), never the file. A file is taken as UTF-8 when it
// starts with UTF-8's byte-order mark or all of it is well-formed UTF-8,
// else as Windows-1252; a file in UTF-16 is refused. A row of a file taken as
// Windows-1252 is refused when a field of the sheet holds a byte that
// Windows-1252 leaves undefined, or a UTF-8 sequence (part of the file saved
// as UTF-8 and part not): such a byte is never stored as something else.
class SheetFileReader {
public:
    SheetFileReader();
    void feed(std::string_view bytes);
    SheetFileRead finish();

private:
    void begin();
    void take(CsvRecord&& record);

    // The file's first bytes, until they tell its byte-order mark.
    std::string m_start;
    bool m_begun = false;
    bool m_utf16 = false;
    bool m_marked = false;
    // Every field read so far is well-formed UTF-8.
    bool m_utf8 = true;
    std::optional<CsvRecord> m_header;
    CsvRecords m_rows;
    CsvReader m_csv;
};

// The sheets in a file's bytes.
SheetFileRead readSheetFile(std::string_view bytes);
// The sheets in the file at path, read a block at a time; each block goes to
// alsoSee too, when given.
SheetFileRead readSheetFile(
    Files& files, const std::string& path, const std::function<void(std::string_view)>& alsoSee = {});

// One row as an answer sheet: its fields with blanks around them dropped, in
// Windows-1252; or why it cannot be one (the row's own problem, fields
// missing or too many, a character Windows-1252 cannot hold, quotes never
// closed).
struct SheetRow {
    std::optional<PrimarySheet> sheet;
    std::string problem;
};
SheetRow sheetOf(const SheetFile& file, const CsvRecord& row);

} // namespace tav
