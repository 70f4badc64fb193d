/*
 * Makes the writer an export goes through: a CSV writer defined here, or the workbook writer from
 * xlsxSheets, chosen by ExportFormat.kind. CsvSheets builds the whole text in memory: table writes
 * a header, row writes fields with text guarded, and finish hands the text over. saveExport
 * finishes a writer and replaces the target file with its bytes. chosenExportKind turns a save
 * dialog's answer into a kind and an extension.
 */
#include "batch/ExportSheets.h"

#include "batch/Csv.h"
#include "batch/XlsxSheets.h"
#include "platform/Files.h"

#include <algorithm>
#include <cctype>

namespace tav {
namespace {

    // RFC 4180 CSV in UTF-8. Every field but a number is text to a
    // spreadsheet, so every such field is guarded (unless the raw fields are
    // asked for); numbers are our own digits.
    class CsvSheets : public ExportSheets {
    public:
        // When asked for, the byte-order mark starts the text, ahead of the first header.
        explicit CsvSheets(const ExportFormat& format)
            : m_fields(format.fields)
        {
            if (format.byteOrderMark)
                m_text = Utf8ByteOrderMark;
        }

        void table(const std::string&, const std::vector<ExportColumn>& columns) override
        {
            // A table after the first starts with an extra line break, leaving a blank line
            // between tables.
            if (!m_columns.empty())
                m_text += "\r\n";
            m_columns = columns;
            std::vector<std::string> names;
            for (const ExportColumn& column : columns)
                names.push_back(column.name);
            m_text += csvLine(names);
        }

        void row(const std::vector<std::string>& fields) override
        {
            std::vector<std::string> written = fields;
            // Only fields that have a column are guarded, and never a Number column's; fields
            // beyond the column count are written as given.
            for (std::size_t i = 0; i < written.size() && i < m_columns.size(); ++i)
                if (m_fields == ExportFields::Guarded && m_columns[i].kind != CellKind::Number)
                    written[i] = formulaGuarded(std::move(written[i]));
            m_text += csvLine(written);
        }

        Result finish(std::string& bytes) override
        {
            // The text is moved out, so the writer is left empty after its one call.
            bytes = std::move(m_text);
            return Result::success();
        }

    private:
        ExportFields m_fields;
        std::vector<ExportColumn> m_columns;
        std::string m_text;
    };

    // Indexed by ExportKind, whose order is Csv, then Xlsx.
    const char* const Extensions[] = {".csv", ".xlsx"};

} // namespace

std::unique_ptr<ExportSheets> exportSheets(const ExportFormat& format)
{
    if (format.kind == ExportKind::Xlsx)
        return xlsxSheets();
    return std::make_unique<CsvSheets>(format);
}

Result saveExport(ExportSheets& sheets, Files& files, const std::string& path)
{
    std::string bytes;
    if (Result made = sheets.finish(bytes); !made)
        return made;
    return files.replace(path, bytes);
}

ExportKind chosenExportKind(ChosenFile& chosen)
{
    std::string lower = chosen.path;
    std::transform(lower.begin(), lower.end(), lower.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.ends_with(Extensions[1]))
        return ExportKind::Xlsx;
    if (lower.ends_with(Extensions[0]))
        return ExportKind::Csv;
    // Example: "report" with filter 1 becomes "report.xlsx", while "Data.CSV" is taken as CSV and
    // left unchanged.
    const ExportKind kind = chosen.filter == 1 ? ExportKind::Xlsx : ExportKind::Csv;
    chosen.path += Extensions[static_cast<std::size_t>(kind)];
    return kind;
}

} // namespace tav
