#pragma once

#include "jobmatch/JobProfile.h"

#include <string>
#include <vector>

namespace tav {

class TAVRoutines;

// The sections of the job page: what the job benefits from, in rule order, and
// the motivators to name when advertising it (greatest, then secondary).
std::vector<std::string> jobBenefitKeys(const JobProfile& job);
std::vector<std::string> jobMotivatorKeys(const JobProfile& job);

// A job page's heading, naming no person: the report's title with the page
// label, the organisation and the date.
void printJobPageHeading(TAVRoutines& tav, const std::string& page, const std::string& today);

// Page 1, for management: the job's rating, characteristics, decision method
// and stamina level. Page 2: the benefit and motivator sections. Each prints
// its heading and body and ends with a page break.
void printJobManagementPage(TAVRoutines& tav, const JobProfile& job, const std::string& today);
void printJobPage(TAVRoutines& tav, const JobProfile& job, const std::string& today);

// Both pages, the job page first when reverse (for printers that stack sheets
// face up). The caller's report run supplies the library, the line count and
// the font, and finishes the report.
void printJobReport(TAVRoutines& tav, const JobProfile& job, bool reverse, const std::string& today);

} // namespace tav
