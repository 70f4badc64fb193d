/*
 * Writes and reads the comma-separated record lines that the program's data files share.
 * RecordLine builds one record by appending quoted text and bare numbers, with a comma placed
 * before every field but the first. RecordReader walks a view of the content one field at a time
 * and shortens it as it goes, so calls read fields strictly in order. The free functions turn
 * field text into numbers, either leniently from its leading digits or strictly as a whole number.
 */
#include "codec/RecordCodec.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace tav {
namespace {

    bool isBlank(char c)
    {
        // Only space and tab count as blanks, so other whitespace such as a form feed stays part
        // of a field.
        return c == ' ' || c == '\t';
    }

    bool isLineEnd(char c)
    {
        return c == '\r' || c == '\n';
    }

} // namespace

// An empty line means no field has been written yet, so the first field gets no leading comma.
void RecordLine::separate()
{
    if (!m_line.empty())
        m_line += ',';
}

RecordLine& RecordLine::text(std::string_view value)
{
    separate();
    m_line += '"';
    m_line += value;
    m_line += '"';
    return *this;
}

RecordLine& RecordLine::number(long value)
{
    separate();
    m_line += std::to_string(value);
    return *this;
}

RecordLine& RecordLine::number(double value)
{
    // Whole values below 10^15 in magnitude print through the long overload, so 3.0 is written as
    // "3" while 2.5 goes through to_chars as "2.5".
    if (std::floor(value) == value && std::fabs(value) < 1e15)
        return number(static_cast<long>(value));
    separate();
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error;
    m_line.append(buffer, end);
    return *this;
}

bool RecordReader::atEnd() const
{
    // A \x1a byte is passed over like blanks and line ends, so data that ends with one still reads
    // as finished.
    for (char c : m_rest)
        if (!isBlank(c) && !isLineEnd(c) && c != '\x1a')
            return false;
    return true;
}

void RecordReader::skipSeparator()
{
    std::size_t i = 0;
    while (i < m_rest.size() && isBlank(m_rest[i]))
        ++i;
    // At most one separator is consumed: "a,,b" therefore reads as "a", an empty field and "b". CR
    // LF, a lone CR and a lone LF each count as one line end.
    if (i < m_rest.size() && m_rest[i] == ',') {
        ++i;
    } else if (i < m_rest.size() && m_rest[i] == '\r') {
        ++i;
        if (i < m_rest.size() && m_rest[i] == '\n')
            ++i;
    } else if (i < m_rest.size() && m_rest[i] == '\n') {
        ++i;
    }
    m_rest.remove_prefix(i);
}

std::optional<std::string_view> RecordReader::field()
{
    std::size_t i = 0;
    // Blank lines between records hold no fields.
    while (i < m_rest.size() && (isBlank(m_rest[i]) || isLineEnd(m_rest[i])))
        ++i;
    if (i >= m_rest.size())
        return std::nullopt;
    std::string_view value;
    if (m_rest[i] == '"') {
        const std::size_t close = m_rest.find('"', i + 1);
        // Nothing is consumed here, so every later call stops at the same quote and also returns
        // nullopt.
        if (close == std::string_view::npos)
            return std::nullopt; // cut short inside a text
        value = m_rest.substr(i + 1, close - i - 1);
        i = close + 1;
        // Anything between the closing quote and the separator is dropped.
        while (i < m_rest.size() && m_rest[i] != ',' && !isLineEnd(m_rest[i]))
            ++i;
    } else {
        std::size_t end = i;
        while (end < m_rest.size() && m_rest[end] != ',' && !isLineEnd(m_rest[end]))
            ++end;
        std::size_t stop = end;
        // Trailing blanks are trimmed, so "12  ," yields "12".
        while (stop > i && isBlank(m_rest[stop - 1]))
            --stop;
        value = m_rest.substr(i, stop - i);
        i = end;
    }
    m_rest.remove_prefix(i);
    skipSeparator();
    return value;
}

std::optional<std::string> RecordReader::text()
{
    auto value = field();
    if (!value)
        return std::nullopt;
    return std::string(*value);
}

std::optional<long> RecordReader::number()
{
    auto value = field();
    if (!value)
        return std::nullopt;
    // nullopt only at the end of the data; a field such as "abc" yields 0 instead.
    return leadingNumber(*value);
}

RecordReader& RecordReader::into(std::string& target)
{
    if (auto value = text())
        target = std::move(*value);
    return *this;
}

RecordReader& RecordReader::into(long& target)
{
    if (auto value = number())
        target = *value;
    return *this;
}

double leadingValue(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    // from_chars does not accept a leading plus sign, so it is stepped over here and parsing
    // starts at i, which keeps any minus sign.
    if (i < text.size() && text[i] == '+')
        ++i;
    const std::size_t digits = i < text.size() && text[i] == '-' ? i + 1 : i;
    // The character after the sign must be a digit or a point. This rejects "abc" and keeps
    // from_chars from reading words such as "inf" or "nan".
    if (digits >= text.size()
        || !(std::isdigit(static_cast<unsigned char>(text[digits])) || text[digits] == '.'))
        return 0;
    double value = 0;
    auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), value);
    (void)end;
    // A value from_chars cannot represent, such as "1e999", reports an error and yields 0.
    return error == std::errc {} ? value : 0;
}

long leadingNumber(std::string_view text)
{
    const double value = leadingValue(text);
    // Converting a value a long cannot hold is undefined: such a number is no number.
    constexpr double limit = 9223372036854775808.0; // 2^63
    // The comparison also fails for NaN. "1e19" yields 0 and "-7.9" yields -7, since the cast
    // truncates toward zero.
    if (!(value > -limit && value < limit))
        return 0;
    return static_cast<long>(value);
}

std::optional<long> wholeNumber(std::string_view field)
{
    if (!field.empty() && field.front() == '+')
        field.remove_prefix(1);
    long value = 0;
    auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The end check rejects trailing text such as "12a". An out-of-range value makes from_chars
    // report an error, which yields nullopt.
    if (field.empty() || error != std::errc {} || end != field.data() + field.size())
        return std::nullopt;
    return value;
}

} // namespace tav
