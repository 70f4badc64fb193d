#include "printform/ResponseButtons.h"

#include "platform/Controls.h"
#include "runtime/Navigation.h"

namespace tav {

LayoutNode ResponseButtons::layout() const
{
    using namespace layout;
    return row({item(printBlank), stretch(), item(printReports), item(exit)});
}

void wireResponseButtons(Form& form, const ResponseButtons& buttons, std::function<void()> printReports,
    std::function<void()> printBlank)
{
    buttons.printReports.onClick = std::move(printReports);
    buttons.printBlank.onClick = std::move(printBlank);
    buttons.exit.setCancel(true);
    buttons.exit.onClick = [&form] { toMainMenu(form); };
}

} // namespace tav
