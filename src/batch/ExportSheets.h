#pragma once

#include "platform/Result.h"
#include "platform/Ui.h"

#include <memory>
#include <string>
#include <vector>

namespace tav {

class Files;

// What a column holds, so that each kind of file writes it as what it is.
enum class CellKind {
    Text, // any text: a workbook's text cell, guarded in a CSV
    Number, // a whole number
    Date, // an evaluation date, mm-dd-yyyy as stored or yyyy-mm-dd
};

struct ExportColumn {
    std::string name;
    CellKind kind = CellKind::Text;
};

// Where an export's tables go, one table after another, a row at a time: a
// CSV text or a workbook. Every export writes through one of these, so that
// guarding, quoting and cell kinds are decided in one place.
class ExportSheets {
public:
    virtual ~ExportSheets() = default;
    // Starts a table under a header row of the columns' names; `name` names
    // its sheet in a workbook (at most 31 characters, none of []:*?/\).
    virtual void table(const std::string& name, const std::vector<ExportColumn>& columns) = 0;
    // One row of the current table: a UTF-8 field for each column.
    virtual void row(const std::vector<std::string>& fields) = 0;
    // The whole file, once every table is written; a failure says why it
    // could not be made. Called once.
    virtual Result finish(std::string& bytes) = 0;
};

enum class ExportKind { Csv, Xlsx };

// How text fields are written to a CSV: guarded against a spreadsheet
// running them as formulas (see formulaGuarded), or as stored.
enum class ExportFields { Guarded, Raw };

struct ExportFormat {
    ExportKind kind = ExportKind::Csv;
    // CSV only: a workbook's text cells hold every field as stored, and a
    // workbook has no byte-order mark.
    ExportFields fields = ExportFields::Guarded;
    bool byteOrderMark = true;
};

// An empty file of the format. A CSV holds its tables one after another, a
// blank line between them; a workbook has a sheet for each.
std::unique_ptr<ExportSheets> exportSheets(const ExportFormat& format);

// Finishes the sheets and puts the file in place of `path` (whole, mode
// 0600); a failure says why and leaves what was there.
Result saveExport(ExportSheets& sheets, Files& files, const std::string& path);

// The kinds of file the desktop's export dialogs offer, in ExportKind's order.
inline const std::vector<std::string> ExportFileFilters {
    "CSV files (*.csv)", "Spreadsheet workbooks (*.xlsx)"};

// The kind of file a save dialog's answer asks for: the extension of the
// name when it is .csv or .xlsx (in any case), else the filter chosen, and
// then the name gets that filter's extension.
ExportKind chosenExportKind(ChosenFile& chosen);

} // namespace tav
