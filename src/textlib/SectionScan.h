#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tav {

// The body lines of the first section whose key line starts with key, read
// from the stored (scrambled) contents of a text library. A key that is not
// there gives no lines; a section that runs to the end of the file ends there.
std::vector<std::string> sectionBody(std::string_view storedLibrary, const std::string& key);

} // namespace tav
