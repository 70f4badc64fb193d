#pragma once

#include "platform/Layout.h"

#include <functional>

namespace tav {

class CommandButton;
class Form;

// The buttons every response form ends with.
struct ResponseButtons {
    CommandButton& printReports;
    CommandButton& printBlank;
    CommandButton& exit;

    // Their row at the foot of the form: the blank questionnaire button
    // apart on the left.
    LayoutNode layout() const;
};

// Wires a response form's buttons: the print button runs `printReports`,
// the blank questionnaire button `printBlank`, and the Main Menu button,
// the cancel button (Esc), leaves for the main menu.
void wireResponseButtons(Form& form, const ResponseButtons& buttons, std::function<void()> printReports,
    std::function<void()> printBlank);

} // namespace tav
