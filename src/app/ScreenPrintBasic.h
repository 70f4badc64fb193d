#pragma once

#include "forms/Form.h"
#include "forms/ReportBox.h"

namespace tav {

// The screen report viewer: shows the screen report file, then deletes it
// (the open file keeps its lines readable for as long as they are shown).
class ScreenPrintBasic : public Form {
public:
    explicit ScreenPrintBasic(Program& program);
    void activate() override;

    ReportBox txtPrScr {*this, "txtPrScr"};
    Label lblScroll {*this, "lblScroll",
        "Please use the SCROLL BAR to move up and down.  Clicking on the screen or "
        "using the cursor keys will return to the print screen menu."};
    CommandButton cmdExit {*this, "cmdExit", "E&xit Screen"};

private:
    void exitScreen();
};

} // namespace tav
