#pragma once

#include "operational/OperationalRecord.h"

#include <string>
#include <vector>

namespace tav {

class TAVRoutines;

// The section of the second library that holds the paper questionnaire.
inline constexpr const char* OperationalQuestionnaireKey = "~213";

// The sections of the report page in print order: the introduction, the text
// for an individual ("I") or any other (job) evaluation, and the text for the
// rating (none for a rating outside 1 to 5).
std::vector<std::string> operationalReportKeys(const OperationalRecord& record);

// The one-page operational method report, ending with a page break. The
// caller's ReportRun sets the second library, the line count and the record's
// person (for the page heading) before, and finishes the report after.
void printOperationalReport(TAVRoutines& tav, const OperationalRecord& record);

} // namespace tav
