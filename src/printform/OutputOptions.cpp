/*
 * Builds a print form's output boxes and keeps them exclusive. The reverse-order box and its note
 * exist only when the form offers them, and ticking either box clears the other.
 */
#include "printform/OutputOptions.h"

#include "forms/Form.h"

namespace tav {
namespace {

    std::unique_ptr<CheckBox> reverseBox(Form& form, OutputChoices choices)
    {
        // Screen-only forms get no reverse box, so chkReverseOrder stays null, and every use of it
        // checks for that first.
        if (choices == OutputChoices::ScreenOnly)
            return nullptr;
        return std::make_unique<CheckBox>(form, "chkReverseOrder", "Print in &Reverse Order", true);
    }

    std::unique_ptr<Label> reverseNote(Form& form, OutputChoices choices, const std::string& name)
    {
        if (choices == OutputChoices::ScreenOnly)
            return nullptr;
        return std::make_unique<Label>(
            form, name, "     for inkjet, laser and all single-sheet, face-up  printers");
    }

} // namespace

OutputOptions::OutputOptions(Form& form, OutputChoices choices, const std::string& noteName)
    : chkReverseOrder(reverseBox(form, choices))
    , lblReverseOrder(reverseNote(form, choices, noteName))
    , chkPrScr(form, "chkPrScr", "Print to &Screen")
    , m_form(form)
{
    if (chkReverseOrder) {
        chkReverseOrder->onClick = [this] {
            if (chkReverseOrder->checked())
                chkPrScr.setChecked(false);
            focusPrintButton();
        };
    }
    chkPrScr.onClick = [this] {
        // Unticking the screen box leaves reverse order as it is; only a tick clears it.
        if (chkPrScr.checked() && chkReverseOrder)
            chkReverseOrder->setChecked(false);
        focusPrintButton();
    };
}

void OutputOptions::reset()
{
    chkPrScr.setChecked(false);
}

void OutputOptions::focusPrintButton()
{
    // Until setPrintButton has been called there is nothing to focus.
    if (m_printButton)
        m_form.setFocus(*m_printButton);
}

} // namespace tav
