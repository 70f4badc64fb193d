#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tav {

// Splits file contents into lines: CR LF or LF alone end a line; a last line
// without an end is kept, an empty tail is not.
std::vector<std::string_view> splitLines(std::string_view content);

} // namespace tav
