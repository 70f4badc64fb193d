#pragma once

#include <ostream>
#include <string>

namespace tav {

struct BatchPorts;

struct FindOptions {
    std::string text;
    bool expanded = false; // History2 instead of History
    bool showIds = false; // identifiers whole, not masked
    bool csv = false;
};

class FoundEvaluations;

// What a search found as CSV: the header, then a row each, in UTF-8, fields
// a spreadsheet would run as formulas guarded. Identifiers masked unless shown.
std::string foundCsv(const FoundEvaluations& found, bool expanded, bool showIds);

// Exit statuses of `tavolin find`.
inline constexpr int FindFound = 0;
inline constexpr int FindNothing = 1;
inline constexpr int FindFailed = 2;

// `tavolin find TEXT`: the evaluations the text finds, newest first, one
// aligned line each (or CSV rows under a header) on out.
int runFind(const FindOptions& options, const BatchPorts& ports, std::ostream& out, std::ostream& err);

} // namespace tav
