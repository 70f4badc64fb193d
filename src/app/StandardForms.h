#pragma once

#include "runtime/Program.h"

namespace tav {

// Tavolin's own forms for a program: the title page first, the main menu, and
// the screen report viewer.
ProgramForms standardForms();

} // namespace tav
