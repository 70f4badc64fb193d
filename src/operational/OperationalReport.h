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

// The one-page operational method report from the second library, ending with
// a page break. Sets LineCount to 0 first, and PersonId and PersonName from the
// record for the page heading. The caller finishes the report.
void printOperationalReport(TAVRoutines& tav, const OperationalRecord& record);

// The blank questionnaire from the second library, always on the printer; the
// caller ends the print job.
void printOperationalQuestionnaire(TAVRoutines& tav);

} // namespace tav
