// The history and working-record readers over any bytes: nothing they read
// may crash, hang or touch memory it should not.

#include "expanded/ExpandedRecord.h"
#include "primary/HistoryRecord.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    tav::forEachHistoryRecord(content, [](const tav::HistoryRecord&) {});
    (void)tav::lastRecordOf(content, "123456789");
    (void)tav::firstRecordOf(content, "123456789");
    tav::forEachExpandedRecord(content, [](const tav::ExpandedRecord&) {});
    (void)tav::WorkingRecord::read(content);
    (void)tav::ExpandedWorkingRecord::read(content);
    return 0;
}
