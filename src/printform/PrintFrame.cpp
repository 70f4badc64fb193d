/*
 * Shared parts of print forms: the row of print, back and Main Menu buttons, their wiring, and the
 * start or refusal of a print that reads a working file.
 */
#include "printform/PrintFrame.h"

#include "platform/Ui.h"
#include "printform/OutputOptions.h"
#include "runtime/Navigation.h"

namespace tav {

LayoutNode PrintButtons::layout() const
{
    using namespace layout;
    return row({item(print), item(back), item(menu)});
}

void wirePrintButtons(Form& form, OutputOptions& output, const PrintButtons& buttons, PrintActions actions)
{
    output.setPrintButton(buttons.print);
    buttons.print.onClick = std::move(actions.print);
    buttons.back.onClick = std::move(actions.back);
    buttons.menu.setCancel(true);
    // The leaving action is moved into the closure and runs first, only when one was given.
    buttons.menu.onClick = [&form, leaving = std::move(actions.leaving)] {
        if (leaving)
            leaving();
        toMainMenu(form);
    };
}

std::optional<std::string> startPrint(Form& form, CommandButton& printButton, const std::string& file)
{
    Program& program = form.program();
    printButton.setCaption("Printing...");
    // Every file is closed before the working file is read.
    program.tav().CloseAllFiles();
    return program.files().read(file);
}

void refusePrint(Form& form, CommandButton& printButton, const char* missing)
{
    form.program().ui().message(missing);
    printButton.setCaption("&Print");
}

} // namespace tav
