#include "app/ScreenPrintBasic.h"

#include "app/Program.h"
#include "platform/Files.h"
#include "platform/Lines.h"
#include "textlib/TAVRoutines.h"

namespace tav {

ScreenPrintBasic::ScreenPrintBasic(Program& program)
    : Form(program, "ScreenPrintBasic", "TAV  Screen Report")
{
    txtPrScr.setMultiLine(true);
    txtPrScr.setLocked(true);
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
    auto report = program().files().read(TAVRoutines::ScreenReportFile);
    if (report) {
        std::string text = txtPrScr.text();
        text.reserve(text.size() + report->size() + report->size() / 16);
        for (std::string_view line : splitLines(*report)) {
            text += line;
            text += "\r\n";
        }
        txtPrScr.setText(std::move(text));
        program().files().remove(TAVRoutines::ScreenReportFile);
    }
}

void ScreenPrintBasic::exitScreen()
{
    program().files().remove(TAVRoutines::ScreenReportFile);
    program().unload(*this);
}

} // namespace tav
