/*
 * Shows the screen report file in a box and removes the file once it is opened. A click, a key or
 * Exit removes the file and unloads the form.
 */
#include "app/ScreenPrintBasic.h"

#include "platform/Files.h"
#include "runtime/Program.h"
#include "textlib/TAVRoutines.h"

namespace tav {

ScreenPrintBasic::ScreenPrintBasic(Program& program)
    : Form(program, "ScreenPrintBasic", "TAV  Screen Report")
{
    txtPrScr.onClick = [this] { exitScreen(); };
    txtPrScr.onKeyDown = [this] { exitScreen(); };
    cmdExit.onClick = [this] { exitScreen(); };
    cmdExit.setCancel(true);
    using namespace layout;
    setLayout(column({item(txtPrScr), item(lblScroll), row({stretch(), item(cmdExit), stretch()})}));
}

void ScreenPrintBasic::activate()
{
    program().tav().CloseAllFiles();
    // Indexed, not read into the box: the lines are read as they are shown.
    if (auto report = program().files().openReader(TAVRoutines::ScreenReportFile)) {
        txtPrScr.showLines(ReportLines(std::move(report)));
        program().files().remove(TAVRoutines::ScreenReportFile);
    }
}

void ScreenPrintBasic::exitScreen()
{
    // Removing the file here covers a report that was never opened in activate, where no removal
    // took place.
    program().files().remove(TAVRoutines::ScreenReportFile);
    program().unload(*this);
}

} // namespace tav
