// The CSV reader over any bytes: nothing may crash or hang, and every record
// it reads, written out again, must read back the same.

#include "batch/Csv.h"
#include "batch/SheetFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    tav::SheetFileRead read = tav::readSheetFile(bytes);
    if (read.file)
        for (const tav::CsvRecord& row : read.file->rows)
            (void)tav::sheetOf(*read.file, row);
    for (const tav::CsvRecord& record : tav::parseCsv(bytes)) {
        if (record.unclosedQuote)
            continue;
        const std::vector<tav::CsvRecord> again = tav::parseCsv(tav::csvLine(record.fields));
        if (again.size() != 1 || again[0].fields != record.fields)
            std::abort();
    }
    return 0;
}
