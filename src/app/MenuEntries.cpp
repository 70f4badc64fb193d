#include "app/Navigation.h"

#include "expanded/ExpandedEval.h"
#include "history/HistoryReport.h"
#include "primary/EMSResponse.h"

namespace tav {

const std::vector<MenuEntry>& menuEntries()
{
    static const std::vector<MenuEntry> entries {
        opens<EMSResponse>("cmdPrimaryEval"),
        opens<ExpandedEval>("cmdExpandedEval"),
        opens<HistoryReport>("cmdHistoryReport"),
    };
    return entries;
}

} // namespace tav
