#pragma once

#include "platform/Files.h"

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tav {

// A text library unscrambled in memory. A section is the body after the first
// key line that starts with the key, up to the next key line or the end; a key
// that is not there has no body.
class LoadedLibrary {
public:
    LoadedLibrary() = default;
    // From the stored (scrambled) contents of a library file.
    explicit LoadedLibrary(std::string_view storedLibrary);

    std::span<const std::string> section(std::string_view key) const;

private:
    std::vector<std::string> m_lines;
    // The first line of each four-character key, the length every library key has.
    std::unordered_map<std::string, std::size_t> m_keyLines;
};

// The libraries the reports read, each loaded once and loaded again only when
// its file has changed since. A file that cannot be read reads as empty.
class LibraryCache {
public:
    explicit LibraryCache(Files& files);

    // Valid until the next call.
    std::span<const std::string> section(const std::string& path, std::string_view key);

private:
    struct Entry {
        std::optional<FileStamp> stamp;
        LoadedLibrary library;
    };

    Files& m_files;
    std::map<std::string, Entry, std::less<>> m_entries;
};

// The body lines of a section, read from a library's stored contents.
std::vector<std::string> sectionBody(std::string_view storedLibrary, const std::string& key);

} // namespace tav
