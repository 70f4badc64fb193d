#pragma once

#include "forms/Controls.h"
#include "printform/ReportRun.h"

#include <memory>
#include <string>

namespace tav {

// Whether a print form offers "Print in Reverse Order" beside "Print to Screen".
enum class OutputChoices { ScreenOnly, ScreenOrReverse };

// The output choices of a print form: its "Print to Screen" box (chkPrScr),
// and, where the form has them, "Print in Reverse Order" (chkReverseOrder,
// ticked at first) with its note. The two exclude each other: ticking one
// clears the other, since screen output is never in reverse; the report run
// takes its output from the boxes. A click on either box hands the focus to
// the form's print button. The note is named lblReverseOrder unless the form names it.
class OutputOptions {
public:
    OutputOptions(Form& form, OutputChoices choices, const std::string& noteName = "lblReverseOrder");

    void setPrintButton(Control& button) { m_printButton = &button; }
    // The state every print form opens with: the screen box clear (reverse
    // order is left as it stands).
    void reset();

    ReportOutput output() const { return chkPrScr.checked() ? ReportOutput::Screen : ReportOutput::Printer; }
    bool reverse() const { return chkReverseOrder && chkReverseOrder->checked(); }

    // Null where the form has no reverse order.
    const std::unique_ptr<CheckBox> chkReverseOrder;
    const std::unique_ptr<Label> lblReverseOrder;
    CheckBox chkPrScr;

private:
    void focusPrintButton();

    Form& m_form;
    Control* m_printButton = nullptr;
};

} // namespace tav
