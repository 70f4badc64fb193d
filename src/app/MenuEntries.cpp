#include "app/Navigation.h"

#include "history/HistoryReport.h"
#include "primary/EMSResponse.h"
#include "stress/StressReport.h"

namespace tav {

const std::vector<MenuEntry>& menuEntries()
{
    static const std::vector<MenuEntry> entries {
        opens<EMSResponse>("cmdPrimaryEval"),
        opens<StressReport>("cmdStressEval"),
        opens<HistoryReport>("cmdHistoryReport"),
    };
    return entries;
}

} // namespace tav
