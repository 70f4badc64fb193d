/*
 * Chooses the library sections for the operational report page and prints them under a heading and
 * the person's line, followed by blank lines, the management footer and a page break.
 */
#include "operational/OperationalReport.h"

#include "textlib/TAVRoutines.h"

namespace tav {
namespace {

    // By OperationalRating: rating 5 has the first rating section.
    const char* const RatingKeys[6] = {nullptr, "~207", "~206", "~205", "~204", "~203"};

} // namespace

std::vector<std::string> operationalReportKeys(const OperationalRecord& record)
{
    std::vector<std::string> keys {"~200"};
    // Any kind but "I", an empty one included, takes the job text.
    keys.push_back(record.EvaluationKind == IndividualEvaluation ? "~201" : "~202");
    // The range check keeps out RatingKeys' empty slot 0 and anything past 5. Rating 3 picks
    // "~205".
    if (record.OperationalRating >= 1 && record.OperationalRating <= 5)
        keys.push_back(RatingKeys[record.OperationalRating]);
    return keys;
}

void printOperationalReport(TAVRoutines& tav, const OperationalRecord& record)
{
    tav.PrintPageHeading("   TAV OPERATIONAL METHOD EVALUATION REPORT     page Mgmt", "", "    ");
    tav.centredLine("OPERATIONAL METHOD REPORT for " + record.PersonName + "  " + record.PersonId);
    for (const std::string& key : operationalReportKeys(record))
        tav.section(key);
    tav.blankLines(9);
    tav.managementFooter();
    tav.pageBreak();
}

} // namespace tav
