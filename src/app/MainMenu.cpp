#include "app/MainMenu.h"

#include "app/AnswersReceived.h"
#include "app/MenuActions.h"
#include "app/MenuEntries.h"
#include "find/HistoryBrowser.h"
#include "platform/Ui.h"
#include "store/HistoryStores.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace tav {

MainMenu::MainMenu(Program& program)
    : Form(program, "MainMenu", "TAV  Main Menu")
{
    // A button with no entry of the same name is disabled; the entry's open function is copied
    // into the handler, so the lookup runs once.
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
    // Hidden until the count comes back, so that a count of zero never shows the button.
    cmdReceived.setVisible(false);
    cmdReceived.onClick = [this] { this->program().moveTo<AnswersReceived>(*this); };
    Command2.onClick = [this] { this->program().end(); };

    using namespace layout;
    setLayout(column({row({column({item(cmdPrimaryEval), item(cmdExpandedEval), item(cmdJobEval)}),
                          column({item(cmdStressEval), item(cmdOperationalEval), item(cmdHistoryReport)})}),
        row({stretch(), item(cmdFindPeople), stretch()}),
        row({stretch(), item(cmdImportSheets), item(cmdExportHistory), stretch()}),
        row({stretch(), item(cmdReceived), stretch()}), row({stretch(), item(Command2), stretch()}),
        item(lblCopyright)}));
}

void MainMenu::activate()
{
    lblCopyright.setCaption(program().tav().CopyrightNotice);
    countReceived();
}

void MainMenu::countReceived()
{
    Program& p = program();
    // How many; nullopt where they cannot be read.
    auto count = std::make_shared<std::optional<std::size_t>>(0);
    p.ui().inBackground(
        *this,
        [&files = p.files(), history = p.settings().history, count](const BackgroundTask&) {
            std::string why;
            const std::unique_ptr<InvitationStore> store = openInvitations(files, history, why);
            std::vector<ReceivedSheet> sheets;
            std::size_t unreadable = 0;
            // Unreadable answers are counted too: 2 readable and 1 unreadable shows "3 answers
            // received".
            if (store && store->received(sheets, unreadable))
                *count = sheets.size() + unreadable;
            else
                count->reset();
        },
        [this, count] {
            // Answers that cannot be counted may be there: the list says why.
            if (!*count)
                cmdReceived.setCaption("Answers &received...");
            else
                cmdReceived.setCaption(
                    std::to_string(**count) + (**count == 1 ? " answer &received" : " answers &received"));
            // Shown when the count is unknown or above zero; with a count of 0 the button stays
            // hidden.
            cmdReceived.setVisible(!*count || **count > 0);
        });
}

} // namespace tav
