#pragma once

#include "records/ExpandedRecord.h"

#include <string>
#include <vector>

namespace tav {

class TAVRoutines;

// The print form's three choices.
enum class ExpandedReports { All, TraitOnly, ManagerialOnly };

// What the expanded report pages work from: the working record and the
// greatest characteristic's strength as the code gives it.
struct ExpandedProfile {
    ExpandedWorkingRecord record;
    int strength = 0;

    explicit ExpandedProfile(ExpandedWorkingRecord working);
    const std::string& greatest() const { return record.profile.GreatestLetter; }
    // The character at a 1-based position of the CLEP code, a blank past its end.
    char codeAt(std::size_t position) const;
};

// The strength of the greatest characteristic: the digit after its letter's
// place in the code (C 2, L 4, E 6, P 8; 0 for a "*"), or the stored strength
// when there is no greatest characteristic.
int greatestStrengthAtPrint(const std::string& clepCode, const std::string& greatest, long stored);

// The pages printed, in order: 1-6 trait pages, 7-9 managerial pages, page 1
// with every choice.
std::vector<int> expandedPageSequence(ExpandedReports reports, bool reverse);

// The page label of a page's title line: its number, but the managerial pages
// count 1, 2, 3 when they are printed on their own.
std::string PageLabel(ExpandedReports reports, int page);

// One page: the standard heading, the body, and a page break.
void printExpandedPage(TAVRoutines& tav, const ExpandedProfile& profile, int page, const std::string& label);

// The chosen pages in order, on the report the caller began (its output, the
// second library, the person) and finishes.
void printExpandedReport(
    TAVRoutines& tav, const ExpandedProfile& profile, ExpandedReports reports, bool reverse);

} // namespace tav
