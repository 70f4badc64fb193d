#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tav {

// The line encoding every data file of the program shares: fields separated by
// commas, text fields in double quotes (kept unchanged, a quote inside is not
// escaped), numbers bare in their shortest form, CR LF at the end of a record.
class RecordLine {
public:
    RecordLine& text(std::string_view value);
    RecordLine& number(long value);
    RecordLine& number(double value);
    // The record with its line end.
    std::string finish() const { return m_line + "\r\n"; }

private:
    void separate();
    std::string m_line;
};

// Reads fields back; commas and line ends alike separate fields, so records may
// be read in groups that differ from the lines.
class RecordReader {
public:
    explicit RecordReader(std::string_view content)
        : m_rest(content)
    {
    }

    // True once only blanks and line ends are left.
    bool atEnd() const;
    // The next field: a quoted field runs to the next double quote, which is
    // dropped with the opening one; any other runs to the next comma or line
    // end, blanks around it ignored. nullopt at the end of the data.
    std::optional<std::string_view> field();
    std::optional<std::string> text();
    // A numeric field: its leading number, 0 when it holds none.
    std::optional<long> number();
    // The next field into target, as text or as a number; at the end of the
    // data target keeps what it held (so a record cut short reads as far as
    // it goes).
    RecordReader& into(std::string& target);
    RecordReader& into(long& target);

private:
    void skipSeparator();
    std::string_view m_rest;
};

// The value of the number a text starts with (blanks skipped, a sign, a
// fraction and an exponent allowed), 0 when it starts with none: "1.5" is 1.5.
double leadingValue(std::string_view text);
// The same, its fraction dropped; 0 when it lies beyond what a long holds.
long leadingNumber(std::string_view text);
// A field that is a whole number and nothing else (a sign allowed), or
// nullopt, also when it lies beyond what a long holds.
std::optional<long> wholeNumber(std::string_view field);

} // namespace tav
