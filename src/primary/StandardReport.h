#pragma once

#include "records/HistoryRecord.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tav {

class TAVRoutines;
class Clock;

// What the standard report works from: the working record and what it derives
// from the code.
struct ReportProfile {
    WorkingRecord record;
    std::array<char, 4> letters {}; // L1..L4: code positions 1, 3, 5, 7
    std::array<int, 4> strengths {}; // D1..D4: positions 2, 4, 6, 8; "*" is 0

    explicit ReportProfile(WorkingRecord working);
    // "C3 L* E2 P1"
    std::string spacedCode() const;
    const std::string& greatest() const { return record.profile.GreatestLetter; }
    const std::string& secondary() const { return record.profile.SecondaryLetter; }
};

struct ManagementPattern {
    const char* summaryKey;
    const char* pageTwoKey;
};

// The first management method pattern that fits, if any.
std::optional<ManagementPattern> managementPattern(const ReportProfile& profile);
// The sections of trait page 3, one per pair with a strength of 1 to 4.
std::vector<std::string> personalityKeys(const ReportProfile& profile);
// The performance sections of trait page 4, in rule order.
std::vector<std::string> performanceKeys(const ReportProfile& profile);

// The five pages. Each begins its page and ends with a page break.
void printSummaryPage(TAVRoutines& tav, const ReportProfile& profile, const std::string& today);
void printTraitPage(TAVRoutines& tav, const ReportProfile& profile, int page);

// Which pages of the standard report, in which order: trait pages 4 to 1 and
// then the summary (for a printer that stacks its sheets face up), the
// summary and then pages 1 to 4, or the summary alone (the STAT sheet).
enum class StandardPages { Reverse, Forward, SummaryOnly };
void printStandardReport(
    TAVRoutines& tav, const ReportProfile& profile, const std::string& today, StandardPages pages);

} // namespace tav
