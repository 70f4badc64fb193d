/*
 * Reads a CSV sheet file, fed in blocks, into a header and its rows. Nothing is parsed until the
 * start of the file shows its encoding: UTF-16 is refused and a UTF-8 byte order mark is stripped.
 * The CSV parser hands each record to take; the first becomes the header, and later rows are kept
 * unless they are blank. finish takes the file as Windows-1252 when it is unmarked and some field
 * is not valid UTF-8, converts it to UTF-8 and finds the columns by their header names. sheetOf
 * then turns one row into a PrimarySheet in Windows-1252 for storing, or gives the reason it
 * cannot be one.
 */
#include "batch/SheetFile.h"

#include "codec/Cp1252.h"
#include "platform/Files.h"
#include "platform/LineBlocks.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

namespace tav {
namespace {

    // Trims spaces and tabs only; other white space stays.
    std::string_view trimmed(std::string_view text)
    {
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
            text.remove_prefix(1);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
            text.remove_suffix(1);
        return text;
    }

} // namespace

std::string columnKey(std::string_view name)
{
    // Example: " ID\t" gives "id", so header names match whatever their case and padding.
    std::string key(trimmed(name));
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

namespace {

    bool blank(const CsvRecord& record)
    {
        // True when every field is empty or holds only spaces and tabs.
        return std::all_of(record.fields.begin(), record.fields.end(),
            [](const std::string& field) { return trimmed(field).empty(); });
    }

    // The columns of the header by key; an error names what is missing or twice.
    std::string findColumns(SheetFile& file)
    {
        // A multimap, so that a name given twice can be counted.
        std::multimap<std::string, std::size_t> columns;
        for (std::size_t i = 0; i < file.header.size(); ++i)
            columns.emplace(columnKey(file.header[i]), i);
        std::vector<std::string> missing;
        std::string twice;
        auto column = [&](const std::string& key, std::size_t& target) {
            auto found = columns.find(key);
            if (found == columns.end())
                missing.push_back(key);
            else
                target = found->second;
            if (columns.count(key) > 1 && twice.empty())
                twice = "the header names the column " + key + " twice";
        };
        column("id", file.idColumn);
        column("name", file.nameColumn);
        column("job", file.jobColumn);
        // Answer columns are named by number: "1" for the first item, "2" for the second, and so
        // on.
        for (std::size_t item = 0; item < file.answerColumns.size(); ++item)
            column(std::to_string(item + 1), file.answerColumns[item]);
        // A duplicate is reported before any missing column, and only the first duplicate found is
        // named.
        if (!twice.empty())
            return twice;
        if (missing.empty())
            return {};
        // Example: with job and 3 missing this gives "the header lacks the columns job, 3 (it
        // needs id, name, job and 1 to 40)".
        std::string error = "the header lacks the column";
        error += missing.size() > 1 ? "s" : "";
        for (std::size_t i = 0; i < missing.size(); ++i)
            error += (i == 0 ? " " : ", ") + missing[i];
        return error + " (it needs id, name, job and 1 to 40)";
    }

} // namespace

namespace {

    // What the import calls the field of a column ("the name"); empty for a
    // column the sheet does not use.
    std::string fieldName(const SheetFile& file, std::size_t column)
    {
        if (column == file.idColumn)
            return "the identifier";
        if (column == file.nameColumn)
            return "the name";
        if (column == file.jobColumn)
            return "the job title";
        for (std::size_t item = 0; item < file.answerColumns.size(); ++item)
            if (column == file.answerColumns[item])
                return "the answer to item " + std::to_string(item + 1);
        return {};
    }

    // A row of a file taken as Windows-1252 in UTF-8, with why it cannot be
    // a sheet when a field the sheet uses holds what the file cannot (a row
    // of other fields than the header's is refused for that).
    void fromWindows1252(const SheetFile& file, CsvRecord& row)
    {
        // Only a row without a problem and with the header's field count is checked. Once a
        // problem is found, later fields go unchecked, so the first problem is kept, but every
        // field is still converted.
        const bool checked = row.problem.empty() && row.fields.size() == file.header.size();
        for (std::size_t column = 0; column < row.fields.size(); ++column) {
            std::string& field = row.fields[column];
            const std::string name = checked && row.problem.empty() ? fieldName(file, column) : std::string();
            if (!name.empty()) {
                char hex[8];
                // UTF-8 inside a file taken as Windows-1252 would be converted byte by byte into
                // other characters, so the row is refused instead.
                if (holdsUtf8Sequence(field)) {
                    row.problem = name
                        + " is written in UTF-8 in a file otherwise in Windows-1252: "
                          "save the whole file as CSV in UTF-8";
                } else if (const auto byte = undefinedCp1252Byte(field)) {
                    // hex holds "0x", two digits and the terminator.
                    std::snprintf(hex, sizeof hex, "0x%02X", *byte);
                    row.problem = name + " holds the byte " + hex + ", which Windows-1252 leaves undefined";
                }
            }
            field = cp1252ToUtf8(field);
        }
    }

} // namespace

SheetFileReader::SheetFileReader()
    : m_csv([this](CsvRecord&& record) { take(std::move(record)); })
{
}

void SheetFileReader::feed(std::string_view bytes)
{
    // Once the start is decided, the bytes of a UTF-16 file are dropped, since finish refuses it
    // anyway.
    if (m_begun) {
        if (!m_utf16)
            m_csv.feed(bytes);
        return;
    }
    m_start.append(bytes);
    // Nothing reaches the parser until at least three bytes are in, so a byte order mark split
    // across blocks is still seen.
    if (m_start.size() >= 3)
        begin();
}

void SheetFileReader::begin()
{
    m_begun = true;
    std::string_view start = m_start;
    // Either UTF-16 byte order mark, little- or big-endian.
    m_utf16 = start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF");
    m_marked = start.starts_with(Utf8ByteOrderMark);
    if (m_marked)
        start.remove_prefix(Utf8ByteOrderMark.size());
    if (!m_utf16)
        m_csv.feed(start);
    // Swapping with an empty string frees the buffer's memory, not just its contents.
    std::string().swap(m_start);
}

void SheetFileReader::take(CsvRecord&& record)
{
    // m_utf8 turns false for good once any field, the header's included, is not valid UTF-8.
    if (m_utf8)
        m_utf8 = std::all_of(record.fields.begin(), record.fields.end(),
            [](const std::string& field) { return isUtf8(field); });
    if (!m_header)
        m_header = std::move(record);
    else if (!record.problem.empty() || !blank(record)) // rows with no field filled are no sheets
        m_rows.push_back(record);
}

SheetFileRead SheetFileReader::finish()
{
    // A file shorter than three bytes is decided here.
    if (!m_begun)
        begin();
    if (m_utf16)
        return {std::nullopt, "the file is in UTF-16; save it as CSV in UTF-8"};
    m_csv.finish();
    if (!m_header || (m_header->problem.empty() && blank(*m_header)))
        return {std::nullopt, "the file has no header row"};
    if (!m_header->problem.empty())
        return {std::nullopt, "the header row cannot be read: " + m_header->problem};
    // A file with a UTF-8 mark is taken as UTF-8 even when some field is not valid UTF-8.
    const bool windows1252 = !m_marked && !m_utf8;
    SheetFile file;
    file.header = std::move(m_header->fields);
    // Header names are converted before the columns are looked up, so the keys compare in UTF-8.
    if (windows1252)
        for (std::string& name : file.header)
            name = cp1252ToUtf8(name);
    if (std::string error = findColumns(file); !error.empty())
        return {std::nullopt, error};
    if (!windows1252) {
        file.rows = std::move(m_rows);
    } else {
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            // Each row is copied, converted and pushed; m_rows is emptied afterwards.
            CsvRecord row = m_rows[i];
            fromWindows1252(file, row);
            file.rows.push_back(row);
        }
    }
    m_rows = {};
    return {std::move(file), {}};
}

SheetFileRead readSheetFile(std::string_view bytes)
{
    SheetFileReader reader;
    reader.feed(bytes);
    return reader.finish();
}

SheetFileRead readSheetFile(
    Files& files, const std::string& path, const std::function<void(std::string_view)>& alsoSee)
{
    // The third member marks a file that could not be read at all, as opposed to one read but
    // refused.
    SheetFileRead unreadable {std::nullopt, {}, true};
    const std::unique_ptr<FileReader> file = files.openReader(path);
    if (!file)
        return unreadable;
    SheetFileReader reader;
    std::vector<char> block(FileBlocks::DefaultBlockSize);
    for (unsigned long long offset = 0;;) {
        // Reads block by block from the running offset until a read gives 0 bytes; a negative
        // count is a failure.
        const long long read = file->readAt(offset, block.data(), block.size());
        if (read < 0)
            return unreadable;
        if (read == 0)
            break;
        const std::string_view bytes(block.data(), static_cast<std::size_t>(read));
        // alsoSee is shown every block as it is read, so a caller can work over the file's bytes
        // in the same pass.
        if (alsoSee)
            alsoSee(bytes);
        reader.feed(bytes);
        offset += static_cast<unsigned long long>(read);
    }
    return reader.finish();
}

SheetRow sheetOf(const SheetFile& file, const CsvRecord& row)
{
    // Refusals come in this order: a parse problem, an unclosed quote, then a field count that
    // differs from the header's.
    if (!row.problem.empty())
        return {std::nullopt, row.problem};
    if (row.unclosedQuote)
        return {std::nullopt, "a quoted field is never closed"};
    if (row.fields.size() != file.header.size())
        return {std::nullopt,
            "the row has " + std::to_string(row.fields.size()) + " fields, the header "
                + std::to_string(file.header.size())};
    std::string problem;
    auto field = [&](std::size_t column) {
        // Fields are trimmed and converted back to Windows-1252 for storing. The first field that
        // cannot be converted is named; its value stands empty, since the row is refused anyway.
        auto text = utf8ToCp1252(std::string(trimmed(row.fields[column])));
        if (!text && problem.empty())
            problem = fieldName(file, column) + " holds a character that cannot be stored";
        return text.value_or("");
    };
    PrimarySheet sheet {field(file.idColumn), field(file.nameColumn), field(file.jobColumn), {}};
    for (std::size_t item = 0; item < sheet.answers.size(); ++item)
        sheet.answers[item] = field(file.answerColumns[item]);
    if (!problem.empty())
        return {std::nullopt, problem};
    return {std::move(sheet), {}};
}

} // namespace tav
