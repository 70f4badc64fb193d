#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

// Comma-separated values as spreadsheets and survey tools write them
// (RFC 4180): records end with CR LF (LF or CR alone are taken too), fields
// are separated by commas, and a field in double quotes may hold commas,
// line ends and doubled double quotes.

// One record of a CSV text, with its number: 1 for the first record (the
// header), counted as a spreadsheet counts its rows.
struct CsvRecord {
    std::vector<std::string> fields;
    int row = 0;
    // The last field's quotes were never closed: the file ended inside it.
    bool unclosedQuote = false;
};

// The records of a text. Reading is lenient where files are sloppy: a quote
// in the middle of an unquoted field is kept as it stands, and text after a
// closing quote joins the field. A line end after the last record makes no
// record of its own; an empty line is a record of one empty field.
std::vector<CsvRecord> parseCsv(std::string_view text);

enum class CsvEncoding { Utf8, Utf8WithMark, Windows1252 };

struct CsvText {
    std::string utf8; // the text, any byte-order mark dropped
    CsvEncoding encoding = CsvEncoding::Utf8;
};

// A CSV file's bytes as UTF-8 text: UTF-8 with or without a byte-order mark,
// else (bytes that are not well-formed UTF-8) Windows-1252. nullopt for a
// file in UTF-16, which is neither.
std::optional<CsvText> csvText(std::string_view bytes);

// What a UTF-8 CSV starts with so that a spreadsheet on Windows reads it as
// UTF-8 rather than as its own code page.
inline constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

// One record as a line of CSV, ended by CR LF. A field is quoted when it
// holds a comma, a semicolon, a tab, a double quote, a line end, or blanks at
// either end: a spreadsheet's import splits on tabs and semicolons as well as
// on commas, but never inside quotes.
std::string csvLine(const std::vector<std::string>& fields);

// A text field that a spreadsheet would run as a formula (it starts with =,
// +, -, @, a tab or a carriage return) with a ' before it, which most
// spreadsheets take as a mark of text (some show it); any other text as it is.
std::string formulaGuarded(std::string field);

} // namespace tav
