#include "app/TitlePage.h"

#include "app/MainMenu.h"
#include "app/MenuActions.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Printer.h"
#include "platform/Ui.h"
#include "runtime/Program.h"
#include "runtime/Settings.h"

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
    TAVRoutines& tav = p.tav();
    p.printer().setFont(TAVRoutines::ReportFont, 10);

    tav.WindowsDir = windowsDir(p.environment(), p.dataDir());

    const std::optional<Settings> read = readSettingsFiles(
        p.files(), settingsFiles(p.environment(), p.dataDir(), officeSettingsDir(p.dataDir())));
    if (!read) {
        fail("This does not appear to be a Windows system.  Please contact tech support at our website.");
        return;
    }
    tav.PrimaryLibraryFile = tav.WindowsDir + PrimaryLibraryName;
    tav.SecondLibraryFile = tav.WindowsDir + SecondLibraryName;
    tav.TextLibrary = tav.PrimaryLibraryFile;
    if (!p.files().canRead(tav.PrimaryLibraryFile)) {
        fail("Files are either missing or corrupted.  Please contact tech support.");
        return;
    }

    for (auto [key, target] : {std::pair {"~158", &tav.WebAddress}, {"~161", &tav.CopyrightNotice},
             {"~162", &tav.FooterText3}, {"~164", &tav.FooterText2}, {"~165", &tav.FooterText1}})
        *target = tav.readSection(key);
    lblCopyright.setCaption(tav.CopyrightNotice);
    lblWebsite.setCaption(tav.WebAddress);

    Settings settings = *read;
    tav.OrganisationName = settings.organisation;
    tav.FinePrintText = settings.finePrint;
    p.setSettings(std::move(settings));

    setCaption("Tavolin Title Page");
    offerRetention(p);
}

} // namespace tav
