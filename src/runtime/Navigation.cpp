/*
 * Leaves form through Program::moveToMainMenu, showing the menu first, then unloading form.
 */
#include "runtime/Navigation.h"

namespace tav {

void toMainMenu(Form& form)
{
    form.program().moveToMainMenu(form);
}

} // namespace tav
