#pragma once

#include <string>

namespace tav {

// The file name, without ".pdf", of a print job kept as a file:
// "Tavolin-<subject>-<report>-<yyyy-mm-dd>-<hhmmss>" in UTF-8. subject and
// report are Windows-1252; what a file name should not hold (blanks,
// punctuation, path separators, control characters) becomes "_", runs of it
// one, and an empty subject is left out. date is mm-dd-yyyy and time
// hh:mm:ss, as the clock gives them.
std::string jobFileStem(
    const std::string& subject, const std::string& report, const std::string& date, const std::string& time);

} // namespace tav
