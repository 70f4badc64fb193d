#pragma once

namespace tav {

class Program;

// The main menu's actions beyond the evaluations, on the desktop.

// Asks for a CSV file of answer sheets and imports it into History with its
// progress shown (the user may stop between rows); the summary offers the
// refused rows' file.
void importSheets(Program& program);

// Asks where to save, and what (History or History2), and exports it as CSV.
void exportHistory(Program& program);

// Where the day of the last retention offer is kept, in the current folder.
inline constexpr const char* RetentionDayFile = "Retention.dat";

// With RetentionYears set, once a day: when evaluations older than that
// many years are kept, says how many and offers to erase them.
void offerRetention(Program& program);

} // namespace tav
