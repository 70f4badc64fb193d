#pragma once

#include <ostream>
#include <string>

namespace tav {

class ExportSheets;
struct BatchPorts;

struct FindOptions {
    std::string text;
    bool expanded = false; // History2 instead of History
    bool showIds = false; // identifiers whole, not masked
    bool csv = false;
    bool byteOrderMark = true; // the CSV's
    std::string xlsx = {}; // where the list goes as a workbook, in place of out
};

class FoundEvaluations;

// What a search found as a table named "Found": the header, then a row each
// in UTF-8, the date as yyyy-mm-dd. Identifiers masked unless shown.
void writeFound(const FoundEvaluations& found, bool expanded, bool showIds, ExportSheets& sheets);

// Exit statuses of `tavolin find`.
inline constexpr int FindFound = 0;
inline constexpr int FindNothing = 1;
inline constexpr int FindFailed = 2;

// `tavolin find TEXT`: the evaluations the text finds, newest first, one
// aligned line each (or CSV rows under a header) on out, or as a workbook
// to the file options.xlsx names.
int runFind(const FindOptions& options, const BatchPorts& ports, std::ostream& out, std::ostream& err);

} // namespace tav
