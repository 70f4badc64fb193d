// The CSV reader over any bytes: nothing may crash or hang, and every record
// it reads whole, written out again, must read back the same. The same bytes
// handed over in two pieces read as one piece does.

#include "batch/Csv.h"
#include "batch/SheetFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    tav::SheetFileRead read = tav::readSheetFile(bytes);
    if (read.file)
        for (std::size_t i = 0; i < read.file->rows.size(); ++i)
            (void)tav::sheetOf(*read.file, read.file->rows[i]);
    for (const tav::CsvRecord& record : tav::parseCsv(bytes)) {
        if (record.unclosedQuote || !record.problem.empty())
            continue;
        // Quoting may take a record written again past a limit; then it is
        // refused whole, never read otherwise.
        const std::vector<tav::CsvRecord> again = tav::parseCsv(tav::csvLine(record.fields));
        if (again.size() != 1 || (again[0].problem.empty() && again[0].fields != record.fields))
            std::abort();
    }
    // Split anywhere (a line end's CR and LF too), the records are the same.
    const std::size_t half = size / 2;
    std::vector<tav::CsvRecord> pieces;
    tav::CsvReader reader([&pieces](tav::CsvRecord&& record) { pieces.push_back(std::move(record)); });
    reader.feed(bytes.substr(0, half));
    reader.feed(bytes.substr(half));
    reader.finish();
    const std::vector<tav::CsvRecord> whole = tav::parseCsv(bytes);
    if (pieces.size() != whole.size())
        std::abort();
    for (std::size_t i = 0; i < whole.size(); ++i)
        if (pieces[i].fields != whole[i].fields || pieces[i].problem != whole[i].problem)
            std::abort();
    return 0;
}
