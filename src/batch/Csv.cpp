/*
 * Reads CSV a byte at a time through a small state machine, handing each finished record to a
 * callback, and writes fields back out as CSV lines. feed decides for each byte, by state, whether
 * it opens quotes, joins the field or ends a field or record, and finish hands over a record the
 * text left without a line end. After a limit is passed, refuse drops what the record held, and
 * append and endField store nothing more, so the rest of that record is read but not kept.
 * CsvRecords packs records into one string with LEB128 lengths and unpacks a copy on each lookup.
 */
#include "batch/Csv.h"

#include <stdexcept>

namespace tav {

CsvReader::CsvReader(std::function<void(CsvRecord&& record)> take)
    : m_take(std::move(take))
{
}

void CsvReader::feed(std::string_view bytes)
{
    for (const char c : bytes) {
        // A CR has already ended its record, so an LF right after it is the rest of CR LF and is
        // skipped rather than read as an empty record.
        if (m_state == State::AfterCr) {
            m_state = State::RecordStart;
            if (c == '\n')
                continue;
        }
        // A record is numbered only when its first byte arrives, so a line end at the end of the
        // text makes no record and takes no number.
        if (m_state == State::RecordStart) {
            m_record = CsvRecord {};
            m_record.row = ++m_row;
            m_recordBytes = 0;
            m_state = State::FieldStart;
        }
        switch (m_state) {
        case State::FieldStart:
            if (c == '"')
                m_state = State::Quoted;
            else
                unquoted(c);
            break;
        case State::Quoted:
            if (c == '"')
                m_state = State::QuoteInQuoted;
            else
                append(c);
            break;
        case State::QuoteInQuoted:
            // A doubled quote stands for one; any other character ends the
            // quotes, and the rest of the field joins it as it stands.
            if (c == '"') {
                append(c);
                m_state = State::Quoted;
            } else {
                unquoted(c);
            }
            break;
        // Inside an unquoted field, a quote is kept as an ordinary character.
        default:
            unquoted(c);
            break;
        }
        // The bytes of the record, its line end not counted.
        const bool ended = m_state == State::RecordStart || m_state == State::AfterCr;
        // The byte that ended the record is not counted, but line ends inside quotes are. The
        // count is checked after the increment, so 65 536 bytes pass and the 65 537th refuses the
        // record.
        if (!ended && ++m_recordBytes > MaxCsvRecordBytes)
            refuse("the row is longer than " + std::to_string(MaxCsvRecordBytes / 1024) + " KiB");
    }
}

void CsvReader::finish()
{
    // Nothing is pending: the text was empty or ended with a line end.
    if (m_state == State::RecordStart || m_state == State::AfterCr)
        return;
    // A file that ends inside quotes is flagged, not refused, and the field read so far is still
    // handed over.
    m_record.unclosedQuote = m_state == State::Quoted;
    endField();
    endRecord(State::RecordStart);
}

void CsvReader::unquoted(char c)
{
    if (c == ',') {
        endField();
        m_state = State::FieldStart;
    } else if (c == '\r' || c == '\n') {
        endField();
        // A CR moves to AfterCr so that a following LF is skipped, while an LF goes straight to
        // the next record.
        endRecord(c == '\r' ? State::AfterCr : State::RecordStart);
    } else {
        append(c);
        m_state = State::Unquoted;
    }
}

void CsvReader::append(char c)
{
    if (!m_record.problem.empty())
        return;
    // The check comes before the append, so a field may hold exactly 8 192 bytes and the 8 193rd
    // refuses the record.
    if (m_field.size() == MaxCsvFieldBytes)
        refuse("field " + std::to_string(m_record.fields.size() + 1) + " is longer than "
            + std::to_string(MaxCsvFieldBytes / 1024) + " KiB");
    else
        m_field += c;
}

void CsvReader::endField()
{
    if (!m_record.problem.empty())
        return;
    // At most 1 024 fields are kept, and ending a 1 025th refuses the record.
    if (m_record.fields.size() == MaxCsvFields) {
        refuse("the row has more than " + std::to_string(MaxCsvFields) + " fields");
        return;
    }
    m_record.fields.push_back(std::move(m_field));
    m_field.clear();
}

void CsvReader::endRecord(State next)
{
    m_state = next;
    // A refused record is handed over too, so the receiver still gets its row and its problem.
    m_take(std::move(m_record));
    m_record = CsvRecord {};
}

void CsvReader::refuse(std::string problem)
{
    // Only the first problem is kept.
    if (!m_record.problem.empty())
        return;
    m_record.problem = std::move(problem);
    // What was read of it goes, memory and all.
    std::vector<std::string>().swap(m_record.fields);
    std::string().swap(m_field);
}

std::vector<CsvRecord> parseCsv(std::string_view text)
{
    std::vector<CsvRecord> records;
    CsvReader reader([&records](CsvRecord&& record) { records.push_back(std::move(record)); });
    reader.feed(text);
    reader.finish();
    return records;
}

namespace {

    // Sizes as LEB128: a byte for each 7 bits, the last without its high bit.
    void packSize(std::string& packed, std::size_t size)
    {
        // For example, 300 packs as 0xAC 0x02: the low seven bits (44) with the high bit set, then
        // 2.
        for (; size >= 0x80; size >>= 7)
            packed += static_cast<char>(0x80 | (size & 0x7F));
        packed += static_cast<char>(size);
    }

    std::size_t unpackSize(const std::string& packed, std::size_t& at)
    {
        std::size_t size = 0;
        // Reads the bytes packSize wrote, lowest seven bits first, until it reaches a byte without
        // the high bit.
        for (int shift = 0;; shift += 7) {
            const auto byte = static_cast<unsigned char>(packed[at++]);
            size |= std::size_t {byte & 0x7Fu} << shift;
            if (byte < 0x80)
                return size;
        }
    }

    void packText(std::string& packed, std::string_view text)
    {
        packSize(packed, text.size());
        packed += text;
    }

    std::string unpackText(const std::string& packed, std::size_t& at)
    {
        const std::size_t size = unpackSize(packed, at);
        std::string text = packed.substr(at, size);
        at += size;
        return text;
    }

} // namespace

void CsvRecords::push_back(const CsvRecord& record)
{
    // The offset is taken before packing, so a lookup starts at the field count.
    m_held.push_back({m_packed.size(), record.row, record.unclosedQuote});
    packSize(m_packed, record.fields.size());
    for (const std::string& field : record.fields)
        packText(m_packed, field);
    packText(m_packed, record.problem);
}

CsvRecord CsvRecords::operator[](std::size_t i) const
{
    const Held& held = m_held[i];
    CsvRecord record;
    record.row = held.row;
    record.unclosedQuote = held.unclosedQuote;
    std::size_t at = held.offset;
    // Reads in the order push_back wrote: the field count, each field, then the problem.
    record.fields.resize(unpackSize(m_packed, at));
    for (std::string& field : record.fields)
        field = unpackText(m_packed, at);
    record.problem = unpackText(m_packed, at);
    return record;
}

CsvRecord CsvRecords::at(std::size_t i) const
{
    if (i >= m_held.size())
        throw std::out_of_range("no record " + std::to_string(i));
    return (*this)[i];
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
            // A quote inside a quoted field is doubled, so a"b becomes "a""b".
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
    // For example, -5 comes back as '-5, while an empty field comes back unchanged.
    if (!field.empty() && std::string_view("=+-@\t\r").find(field.front()) != std::string_view::npos)
        field.insert(0, 1, '\'');
    return field;
}

} // namespace tav
