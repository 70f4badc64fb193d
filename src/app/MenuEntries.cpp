/*
 * Lists the evaluation buttons with the form each one opens. The list is built once, on the first
 * call. MainMenu matches entries to buttons by name, and a button whose name has no match stays
 * disabled.
 */
#include "app/MenuEntries.h"

#include "expanded/ExpandedEval.h"
#include "history/HistoryReport.h"
#include "jobmatch/JobMatch.h"
#include "operational/OperationalEval.h"
#include "primary/EMSResponse.h"
#include "stress/StressReport.h"

namespace tav {

const std::vector<MenuEntry>& menuEntries()
{
    static const std::vector<MenuEntry> entries {
        opens<EMSResponse>("cmdPrimaryEval"),
        opens<ExpandedEval>("cmdExpandedEval"),
        opens<JobMatch>("cmdJobEval"),
        opens<StressReport>("cmdStressEval"),
        opens<HistoryReport>("cmdHistoryReport"),
        opens<OperationalEval>("cmdOperationalEval"),
    };
    return entries;
}

} // namespace tav
