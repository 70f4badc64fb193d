// The history and working-record readers over any bytes: nothing they read
// may crash, hang or touch memory it should not, and a history read a block
// at a time (of a size the data choose) must read as the whole of it does.

#include "platform/Files.h"
#include "platform/LineBlocks.h"
#include "records/ExpandedRecord.h"
#include "records/HistoryRecord.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

class BytesReader : public tav::FileReader {
public:
    explicit BytesReader(std::string_view bytes)
        : m_bytes(bytes)
    {
    }
    long long readAt(unsigned long long offset, char* buffer, std::size_t size) override
    {
        if (offset >= m_bytes.size())
            return 0;
        return static_cast<long long>(m_bytes.copy(buffer, size, static_cast<std::size_t>(offset)));
    }

private:
    std::string_view m_bytes;
};

std::vector<tav::HistoryRecord> listed(tav::LineBlocks& history, std::size_t& skipped)
{
    std::vector<tav::HistoryRecord> records;
    skipped = tav::forEachHistoryRecord(history, [&](const tav::HistoryRecord& r) { records.push_back(r); });
    return records;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    tav::forEachHistoryRecord(content, [](const tav::HistoryRecord&) {});
    (void)tav::lastRecordOf(content, "123456789");
    (void)tav::firstRecordOf(content, "123456789");
    tav::forEachExpandedRecord(content, [](const tav::ExpandedRecord&) {});
    (void)tav::WorkingRecord::read(content);
    (void)tav::ExpandedWorkingRecord::read(content);

    const std::size_t blockSize = size > 0 ? data[0] % 64 + 1 : 1;
    auto blocks = [&] { return tav::FileBlocks(std::make_unique<BytesReader>(content), blockSize); };
    tav::TextBlocks whole(content);
    auto inBlocks = blocks();
    std::size_t skippedWhole = 0;
    std::size_t skippedInBlocks = 0;
    if (listed(whole, skippedWhole) != listed(inBlocks, skippedInBlocks) || skippedWhole != skippedInBlocks)
        std::abort();
    // The identifier of the last record, if any, else one that the data may hold.
    std::string id = "123456789";
    tav::TextBlocks first(content);
    tav::forEachHistoryRecord(first, [&](const tav::HistoryRecord& r) { id = r.PersonId; });
    auto lastInBlocks = blocks();
    auto firstInBlocks = blocks();
    if (tav::lastRecordOf(content, id) != tav::lastRecordOf(lastInBlocks, id)
        || tav::firstRecordOf(content, id) != tav::firstRecordOf(firstInBlocks, id))
        std::abort();
    return 0;
}
