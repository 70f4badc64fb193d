#pragma once

#include "forms/Layout.h"

#include <functional>

namespace tav {

class CommandButton;
class DoubleKeying;
class Form;

// The buttons every response form ends with, and the double keying's line
// above them.
struct ResponseButtons {
    CommandButton& printReports;
    CommandButton& printBlank;
    CommandButton& exit;
    DoubleKeying& keying;

    // Their row at the foot of the form: the blank questionnaire button
    // apart on the left.
    LayoutNode layout() const;
};

// "Both keyings of the sheet were discarded.  Nothing was stored."
extern const char* const KeyingsDiscarded;

// Wires a response form's buttons: the print button runs `printReports`
// (unless a third keying still has a marked box to key),
// the blank questionnaire button `printBlank`, and the Main Menu button,
// the cancel button (Esc), leaves for the main menu, discarding a keying
// under way (and saying so).
void wireResponseButtons(Form& form, const ResponseButtons& buttons, std::function<void()> printReports,
    std::function<void()> printBlank);

} // namespace tav
