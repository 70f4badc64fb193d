#pragma once

#include <optional>
#include <string>

namespace tav {

// Key filters for the response forms. A double quote would split a stored text
// field, so it is refused; identifiers are upper-cased as they are typed.
std::optional<char> identifierKey(char c);
std::optional<char> nameKey(char c);

} // namespace tav
