/*
 * Sends any form back to the main menu.
 */
#include "app/Navigation.h"

#include "app/MainMenu.h"

namespace tav {

void toMainMenu(Form& form)
{
    form.program().moveTo<MainMenu>(form);
}

} // namespace tav
