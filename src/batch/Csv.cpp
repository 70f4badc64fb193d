#include "batch/Csv.h"

#include "codec/Cp1252.h"

namespace tav {

std::vector<CsvRecord> parseCsv(std::string_view text)
{
    std::vector<CsvRecord> records;
    std::size_t at = 0;
    int row = 0;
    while (at < text.size()) {
        CsvRecord record;
        record.row = ++row;
        std::string field;
        bool recordEnded = false;
        while (!recordEnded) {
            if (at < text.size() && text[at] == '"') {
                // A quoted field: to the quote that is not doubled.
                ++at;
                for (;;) {
                    const std::size_t quote = text.find('"', at);
                    if (quote == std::string_view::npos) {
                        field.append(text.substr(at));
                        at = text.size();
                        record.unclosedQuote = true;
                        break;
                    }
                    field.append(text.substr(at, quote - at));
                    at = quote + 1;
                    if (at < text.size() && text[at] == '"') {
                        field += '"';
                        ++at;
                        continue;
                    }
                    break;
                }
            }
            // The rest of the field, up to its separator.
            const std::size_t end = text.find_first_of(",\r\n", at);
            const std::size_t stop = end == std::string_view::npos ? text.size() : end;
            field.append(text.substr(at, stop - at));
            at = stop;
            record.fields.push_back(std::move(field));
            field.clear();
            if (at < text.size() && text[at] == ',') {
                ++at;
                continue;
            }
            // A line end (CR LF, LF or CR) or the end of the text.
            if (at < text.size() && text[at] == '\r') {
                ++at;
                if (at < text.size() && text[at] == '\n')
                    ++at;
            } else if (at < text.size() && text[at] == '\n') {
                ++at;
            }
            recordEnded = true;
        }
        records.push_back(std::move(record));
    }
    return records;
}

std::optional<CsvText> csvText(std::string_view bytes)
{
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        return std::nullopt;
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    else if (!utf8ToCp1252Lossy(bytes))
        return CsvText {cp1252ToUtf8(std::string(bytes)), CsvEncoding::Windows1252};
    else
        return CsvText {std::string(bytes), CsvEncoding::Utf8};
    return CsvText {std::string(bytes), CsvEncoding::Utf8WithMark};
}

std::string csvLine(const std::vector<std::string>& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        const std::string& field = fields[i];
        const bool quoted = field.find_first_of(",;\t\"\r\n") != std::string::npos
            || (!field.empty() && (field.front() == ' ' || field.back() == ' '));
        if (!quoted) {
            line += field;
            continue;
        }
        line += '"';
        for (char c : field) {
            if (c == '"')
                line += '"';
            line += c;
        }
        line += '"';
    }
    return line + "\r\n";
}

std::string formulaGuarded(std::string field)
{
    if (!field.empty() && std::string_view("=+-@\t\r").find(field.front()) != std::string_view::npos)
        field.insert(0, 1, '\'');
    return field;
}

} // namespace tav
