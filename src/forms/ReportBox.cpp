/*
 * Starts with an empty shared set of lines and shows new lines by swapping in a fresh shared
 * object, then calling changed(); the box is made multi-line and locked when it is built.
 */
#include "forms/ReportBox.h"

namespace tav {

ReportBox::ReportBox(Form& form, std::string name)
    : TextBox(form, std::move(name))
    , m_lines(std::make_shared<const ReportLines>())
{
    setMultiLine(true);
    setLocked(true);
}

void ReportBox::showLines(ReportLines lines)
{
    // A front end still holding the earlier sharedLines() keeps those lines alive after this swap.
    m_lines = std::make_shared<const ReportLines>(std::move(lines));
    changed();
}

} // namespace tav
