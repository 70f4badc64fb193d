#include "app/MainMenu.h"

#include "app/MenuActions.h"
#include "app/MenuEntries.h"
#include "find/HistoryBrowser.h"

#include <algorithm>

namespace tav {

MainMenu::MainMenu(Program& program)
    : Form(program, "MainMenu", "TAV  Main Menu")
{
    for (CommandButton* button : {&cmdPrimaryEval, &cmdJobEval, &cmdExpandedEval, &cmdStressEval,
             &cmdHistoryReport, &cmdOperationalEval}) {
        auto entry = std::find_if(menuEntries().begin(), menuEntries().end(),
            [button](const MenuEntry& e) { return e.button == button->name(); });
        if (entry == menuEntries().end())
            button->setEnabled(false);
        else
            button->onClick = [this, open = entry->open] { open(*this); };
    }
    cmdFindPeople.onClick = [this] { this->program().moveTo<HistoryBrowser>(*this); };
    cmdImportSheets.onClick = [this] { importSheets(this->program()); };
    cmdExportHistory.onClick = [this] { exportHistory(this->program()); };
    Command2.onClick = [this] { this->program().end(); };

    using namespace layout;
    setLayout(column({row({column({item(cmdPrimaryEval), item(cmdExpandedEval), item(cmdJobEval)}),
                          column({item(cmdStressEval), item(cmdOperationalEval), item(cmdHistoryReport)})}),
        row({stretch(), item(cmdFindPeople), stretch()}),
        row({stretch(), item(cmdImportSheets), item(cmdExportHistory), stretch()}),
        row({stretch(), item(Command2), stretch()}), item(lblCopyright)}));
}

void MainMenu::activate()
{
    lblCopyright.setCaption(program().tav().CopyrightNotice);
}

} // namespace tav
