#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tav::test {

// One file of a zip archive (stored or deflated), found through the
// archive's central directory; nullopt when it is not there or the archive
// cannot be read. Enough to look inside a workbook.
std::optional<std::string> zipEntry(std::string_view zip, std::string_view name);

} // namespace tav::test
