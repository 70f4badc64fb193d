#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

// Comma-separated values as spreadsheets and survey tools write them
// (RFC 4180): records end with CR LF (LF or CR alone are taken too), fields
// are separated by commas, and a field in double quotes may hold commas,
// line ends and doubled double quotes.

// What one record may hold, at most: far above any sheet (43 short fields
// and a few of a spreadsheet's own), far below what would exhaust memory. A
// record past one of them is read to its end without being held.
inline constexpr std::size_t MaxCsvRecordBytes = 64 * 1024;
inline constexpr std::size_t MaxCsvFieldBytes = 8 * 1024;
inline constexpr std::size_t MaxCsvFields = 1024;

// One record of a CSV text, with its number: 1 for the first record (the
// header), counted as a spreadsheet counts its rows.
struct CsvRecord {
    std::vector<std::string> fields;
    int row = 0;
    // The last field's quotes were never closed: the file ended inside it.
    bool unclosedQuote = false;
    // Why the record cannot be taken as it stands (it passed a limit above:
    // then it keeps no fields); empty when it can.
    std::string problem = {};
};

// Reads CSV handed over in pieces of any size, a record at a time, holding
// no more than the record being read. Reading is lenient where files are
// sloppy: a quote in the middle of an unquoted field is kept as it stands,
// and text after a closing quote joins the field. A line end after the last
// record makes no record of its own; an empty line is a record of one empty
// field.
class CsvReader {
public:
    explicit CsvReader(std::function<void(CsvRecord&& record)> take);
    void feed(std::string_view bytes);
    // The end of the text: hands over a last record without a line end.
    void finish();

private:
    enum class State { RecordStart, FieldStart, Unquoted, Quoted, QuoteInQuoted, AfterCr };
    void unquoted(char c);
    void append(char c);
    void endField();
    void endRecord(State next);
    void refuse(std::string problem);

    std::function<void(CsvRecord&&)> m_take;
    State m_state = State::RecordStart;
    CsvRecord m_record;
    std::string m_field;
    std::size_t m_recordBytes = 0;
    int m_row = 0;
};

// The records of a whole text.
std::vector<CsvRecord> parseCsv(std::string_view text);

// Records kept to be read again, packed: about the bytes of their text, where
// a record of strings takes some 32 bytes a field more (a row of commas ten
// times its length). A record comes back as it went in.
class CsvRecords {
public:
    std::size_t size() const { return m_held.size(); }
    bool empty() const { return m_held.empty(); }
    void push_back(const CsvRecord& record);
    CsvRecord operator[](std::size_t i) const;
    // The same, or std::out_of_range.
    CsvRecord at(std::size_t i) const;

private:
    struct Held {
        std::size_t offset; // of its fields and problem in m_packed
        int row;
        bool unclosedQuote;
    };
    std::string m_packed;
    std::vector<Held> m_held;
};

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
