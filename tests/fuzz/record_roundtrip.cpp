// Encode, then read: any record whose texts the files can hold (no double
// quote, no line end) and whose numbers lie in their ranges reads back as
// it was written.

#include "records/HistoryRecord.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Splits the input into texts at 0x00 bytes; numbers come from single bytes.
struct Input {
    std::string_view rest;
    std::string text()
    {
        const std::size_t end = rest.find('\0');
        std::string out(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        std::erase_if(out, [](char c) { return c == '"' || c == '\r' || c == '\n'; });
        return out;
    }
    long number(long low, long high)
    {
        if (rest.empty())
            return low;
        const auto byte = static_cast<unsigned char>(rest.front());
        rest.remove_prefix(1);
        return low + byte % (high - low + 1);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in {std::string_view(reinterpret_cast<const char*>(data), size)};
    tav::HistoryRecord record;
    record.PersonId = in.text();
    record.profile.ClepCode = in.text();
    record.profile.GreatestLetter = in.text();
    record.profile.GreatestStrength = in.number(0, 4);
    record.profile.SecondaryLetter = in.text();
    record.profile.SecondaryStrength = in.number(0, 4);
    record.profile.DecisionMethod = in.number(1, 4);
    record.profile.StaminaLevel = in.number(1, 4);
    record.EvaluationDate = in.text();
    record.PersonName = in.text();
    record.JobTitle = in.text();
    const std::string line = record.encode();
    if (tav::HistoryRecord::decode(line) != record)
        std::abort();
    tav::WorkingRecord working {record.PersonName, record.PersonId, record.JobTitle, record.profile};
    if (tav::WorkingRecord::read(working.encode()) != working)
        std::abort();
    // Appended after a damaged line, the record still reads back.
    if (tav::lastRecordOf(std::string(in.rest) + "\r\n" + line, record.PersonId) != record)
        std::abort();
    return 0;
}
