#pragma once

#include <string>

namespace tav {

// Started from the desktop entry, the program is in no particular folder: it
// keeps its files in HOME/Tavolin, created private (0700) on first start, and
// makes it the current directory. Returns the folder, or empty when there is
// no home or the folder cannot be made or entered.
std::string enterOwnWorkFolder(const char* home);

} // namespace tav
