/*
 * Shows a ReportBox in a ReportView. refreshContents gives the view the box's shared lines only
 * when the box holds a different ReportLines object, compared by address, so an unchanged report
 * keeps its scroll position.
 */
#include "qt/ReportViewBinding.h"

#include "forms/ReportBox.h"
#include "qt/FormWindow.h"
#include "qt/ReportView.h"

namespace tav {

ReportViewBinding::ReportViewBinding(ReportBox& box, FormWindow& window)
    : ControlBinding(box, window, new ReportView(&window))
    , m_view(static_cast<ReportView*>(widget()))
{
    watch(m_view->viewport());
}

void ReportViewBinding::refreshContents()
{
    auto lines = static_cast<ReportBox*>(control())->sharedLines();
    if (lines.get() == m_shown)
        return;
    m_shown = lines.get();
    m_view->setLines(std::move(lines));
}

} // namespace tav
