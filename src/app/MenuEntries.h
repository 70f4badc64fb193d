#pragma once

#include "runtime/Program.h"

#include <functional>
#include <string>
#include <vector>

namespace tav {

// A main menu button and the form it moves to.
struct MenuEntry {
    std::string button;
    std::function<void(Form& menu)> open;
};

template <class F> MenuEntry opens(std::string button)
{
    return {std::move(button), [](Form& menu) { menu.program().moveTo<F>(menu); }};
}

// What the main menu offers: one entry for each evaluation and the history
// report. A button without an entry stays disabled.
const std::vector<MenuEntry>& menuEntries();

} // namespace tav
