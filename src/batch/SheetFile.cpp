#include "batch/SheetFile.h"

#include "codec/Cp1252.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace tav {
namespace {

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
    std::string key(trimmed(name));
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

namespace {

    bool blank(const CsvRecord& record)
    {
        return std::all_of(record.fields.begin(), record.fields.end(),
            [](const std::string& field) { return trimmed(field).empty(); });
    }

    // The columns of the header by key; an error names what is missing or twice.
    std::string findColumns(SheetFile& file)
    {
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
        for (std::size_t item = 0; item < file.answerColumns.size(); ++item)
            column(std::to_string(item + 1), file.answerColumns[item]);
        if (!twice.empty())
            return twice;
        if (missing.empty())
            return {};
        std::string error = "the header lacks the column";
        error += missing.size() > 1 ? "s" : "";
        for (std::size_t i = 0; i < missing.size(); ++i)
            error += (i == 0 ? " " : ", ") + missing[i];
        return error + " (it needs id, name, job and 1 to 40)";
    }

} // namespace

SheetFileRead readSheetFile(std::string_view bytes)
{
    const std::optional<CsvText> text = csvText(bytes);
    if (!text)
        return {std::nullopt, "the file is in UTF-16; save it as CSV in UTF-8"};
    std::vector<CsvRecord> records = parseCsv(text->utf8);
    if (records.empty() || blank(records.front()))
        return {std::nullopt, "the file has no header row"};
    SheetFile file;
    file.header = std::move(records.front().fields);
    if (std::string error = findColumns(file); !error.empty())
        return {std::nullopt, error};
    for (std::size_t i = 1; i < records.size(); ++i)
        if (!blank(records[i]))
            file.rows.push_back(std::move(records[i]));
    return {std::move(file), {}};
}

SheetRow sheetOf(const SheetFile& file, const CsvRecord& row)
{
    if (row.unclosedQuote)
        return {std::nullopt, "a quoted field is never closed"};
    if (row.fields.size() != file.header.size())
        return {std::nullopt,
            "the row has " + std::to_string(row.fields.size()) + " fields, the header "
                + std::to_string(file.header.size())};
    std::string problem;
    auto field = [&](std::size_t column, const char* what) {
        auto text = utf8ToCp1252(std::string(trimmed(row.fields[column])));
        if (!text && problem.empty())
            problem = std::string(what) + " holds a character that cannot be stored";
        return text.value_or("");
    };
    PrimarySheet sheet {field(file.idColumn, "the identifier"), field(file.nameColumn, "the name"),
        field(file.jobColumn, "the job title"), {}};
    for (std::size_t item = 0; item < sheet.answers.size(); ++item) {
        const std::string what = "the answer to item " + std::to_string(item + 1);
        sheet.answers[item] = field(file.answerColumns[item], what.c_str());
    }
    if (!problem.empty())
        return {std::nullopt, problem};
    return {std::move(sheet), {}};
}

} // namespace tav
