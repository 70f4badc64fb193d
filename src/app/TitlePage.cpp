/*
 * Runs the start-up when the title page is activated. It sets the report font and reads the
 * start-up data. That data is applied to the report routines, the page texts and the program's
 * settings. Then the retention erasure is offered. A start-up that cannot be read is shown as a
 * message and ends the program. The constructor wires the two buttons, and shows the work folder
 * label only when the program chose its own folder.
 */
#include "app/TitlePage.h"

#include "app/MainMenu.h"
#include "app/MenuActions.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Ui.h"
#include "report/Printer.h"
#include "runtime/Program.h"
#include "runtime/StartUp.h"

namespace tav {

TitlePage::TitlePage(Program& program)
    : Form(program, "TitlePage", "LOADING Tavolin...")
{
    cmdMenu.onClick = [this] { this->program().moveTo<MainMenu>(*this); };
    cmdExit.onClick = [this] { this->program().end(); };
    using namespace layout;
    lblWorkFolder.setVisible(!program.ownWorkFolder().empty());
    lblWorkFolder.setCaption("Evaluations are kept in " + program.ownWorkFolder());
    setLayout(column({heading(lblTitle), item(Label8), stretch(), item(lblCopyright), item(lblWebsite),
        item(lblWorkFolder), row({stretch(), item(cmdMenu), item(cmdExit), stretch()})}));
}

void TitlePage::fail(const std::string& text)
{
    program().ui().message(text + "  Web address:  ");
    program().end();
}

void TitlePage::activate()
{
    Program& p = program();
    p.printer().setFont(TAVRoutines::ReportFont, 10);
    std::string failure;
    std::optional<StartUp> start = readStartUp(p.files(), p.environment(), p.dataDir(), failure);
    if (!start) {
        fail(failure);
        return;
    }
    start->applyTo(p.tav());
    lblCopyright.setCaption(start->copyrightNotice);
    lblWebsite.setCaption(start->webAddress);
    // Settings must be in place before offerRetention, which reads the retention years from them.
    p.setSettings(std::move(start->settings));

    setCaption("Tavolin Title Page");
    offerRetention(p);
}

} // namespace tav
