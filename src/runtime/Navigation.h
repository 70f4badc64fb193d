#pragma once

#include "runtime/Program.h"

namespace tav {

// Leaves a form for the main menu: shows the menu, then unloads the form.
void toMainMenu(Form& form);

} // namespace tav
