#include "printform/ResponseButtons.h"

#include "forms/Controls.h"
#include "platform/Ui.h"
#include "questionnaire/DoubleKeying.h"
#include "runtime/Navigation.h"
#include "runtime/Program.h"

namespace tav {

const char* const KeyingsDiscarded = "Both keyings of the sheet were discarded.  Nothing was stored.";

LayoutNode ResponseButtons::layout() const
{
    using namespace layout;
    return column({keying.layout(), row({item(printBlank), stretch(), item(printReports), item(exit)})});
}

void wireResponseButtons(Form& form, const ResponseButtons& buttons, std::function<void()> printReports,
    std::function<void()> printBlank)
{
    DoubleKeying& keying = buttons.keying;
    // A marked box left empty in the third keying is refused before the
    // form's own checks, so every form sends the operator to that box
    // rather than to a refusal meant for a first keying.
    buttons.printReports.onClick = [&keying, printReports = std::move(printReports)] {
        if (!keying.refusesEmptyMarks())
            printReports();
    };
    buttons.printBlank.onClick = std::move(printBlank);
    buttons.exit.setCancel(true);
    buttons.exit.onClick = [&form, &keying] {
        if (keying.pending()) {
            keying.reset();
            form.program().ui().message(KeyingsDiscarded);
        }
        toMainMenu(form);
    };
}

} // namespace tav
