#include "app/MainMenu.h"

#include "app/Program.h"
#include "history/HistoryReport.h"
#include "primary/EMSResponse.h"

namespace tav {

template <class F>
void MainMenu::opens(CommandButton& button)
{
    button.onClick = [this] { this->program().moveTo<F>(*this); };
}

MainMenu::MainMenu(Program& program)
    : Form(program, "MainMenu", "TAV  Main Menu")
{
    opens<EMSResponse>(cmdPrimaryEval);
    opens<HistoryReport>(cmdHistoryReport);
    // These evaluations are not part of this build yet.
    for (CommandButton* pending : {&cmdJobEval, &cmdExpandedEval, &cmdStressEval, &cmdOperationalEval})
        pending->setEnabled(false);
    Command2.onClick = [this] { this->program().end(); };

    using namespace layout;
    setLayout(column({row({column({item(cmdPrimaryEval), item(cmdExpandedEval), item(cmdJobEval)}),
                           column({item(cmdStressEval), item(cmdOperationalEval), item(cmdHistoryReport)})}),
                      row({stretch(), item(Command2), stretch()}), item(lblCopyright)}));
}

void MainMenu::activate()
{
    lblCopyright.setCaption(program().tav().CopyrightNotice);
}

} // namespace tav
