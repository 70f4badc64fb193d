/*
 * Makes a Tavolin folder under home and enters it; empty when home is unset or chdir fails.
 */
#include "platform/WorkFolder.h"

#include <filesystem>
#include <unistd.h>

namespace tav {

std::string enterOwnWorkFolder(const char* home)
{
    namespace fs = std::filesystem;
    if (!home || !*home)
        return {};
    const fs::path folder = fs::path(home) / "Tavolin";
    std::error_code error;
    // Only a folder made here gets owner-only permissions.
    if (fs::create_directory(folder, error))
        fs::permissions(folder, fs::perms::owner_all, error);
    if (::chdir(folder.c_str()) != 0)
        return {};
    return folder.string();
}

} // namespace tav
