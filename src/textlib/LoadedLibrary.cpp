/*
 * Unscrambles a stored library once into a vector of lines plus an index from each four-character
 * "~" key to its first line, and answers section lookups as spans into those lines. LibraryCache
 * keeps one LoadedLibrary per path and rebuilds it when the file's stamp changes, so a span it
 * returned earlier dies with the replaced entry. sectionBody builds a short-lived LoadedLibrary
 * and copies the span's lines out.
 */
#include "textlib/LoadedLibrary.h"

#include "platform/Lines.h"
#include "textlib/Scramble.h"

#include <algorithm>

namespace tav {
namespace {

    constexpr std::size_t KeyLength = 4;

    bool isKeyLine(const std::string& line)
    {
        return !line.empty() && line[0] == '~';
    }

} // namespace

LoadedLibrary::LoadedLibrary(std::string_view storedLibrary)
{
    for (std::string_view stored : splitLines(storedLibrary)) {
        std::string& line = m_lines.emplace_back(stored);
        UnscrambleLine(line);
        // try_emplace keeps the first line for a repeated key, so a later duplicate never shadows
        // it; lines shorter than four characters stay out of the index but still end sections.
        if (isKeyLine(line) && line.size() >= KeyLength)
            m_keyLines.try_emplace(line.substr(0, KeyLength), m_lines.size() - 1);
    }
}

std::span<const std::string> LoadedLibrary::section(std::string_view key) const
{
    std::size_t keyLine = m_lines.size();
    // An exact four-character "~" key uses the index; one missing from it leaves keyLine at
    // m_lines.size(), which means not found.
    if (key.size() == KeyLength && key[0] == '~') {
        if (auto it = m_keyLines.find(std::string(key)); it != m_keyLines.end())
            keyLine = it->second;
    } else {
        // Any other key is looked for line by line, as a prefix of any line.
        auto it = std::find_if(
            m_lines.begin(), m_lines.end(), [key](const std::string& line) { return line.starts_with(key); });
        // No match gives end(), so keyLine becomes m_lines.size(); an empty key matches the first
        // line.
        keyLine = static_cast<std::size_t>(it - m_lines.begin());
    }
    if (keyLine >= m_lines.size())
        return {};
    const auto first = m_lines.begin() + static_cast<std::ptrdiff_t>(keyLine) + 1;
    // The body stops before the next "~" line, so a key line followed directly by another gives an
    // empty span.
    const auto last = std::find_if(first, m_lines.end(), isKeyLine);
    return {first, last};
}

LibraryCache::LibraryCache(Files& files)
    : m_files(files)
{
}

std::span<const std::string> LibraryCache::section(const std::string& path, std::string_view key)
{
    const std::optional<FileStamp> stamp = m_files.stamp(path);
    auto it = m_entries.find(path);
    // A cached entry is reused only when it has a stamp equal to the file's current one; an entry
    // with no stamp (file missing or unreadable last time) is reloaded on every call.
    if (it == m_entries.end() || !it->second.stamp || it->second.stamp != stamp) {
        const std::optional<std::string> stored = stamp ? m_files.read(path) : std::nullopt;
        // A failed read stores no stamp, so the next call tries again, and the library reads as
        // empty meanwhile; insert_or_assign replaces the old LoadedLibrary and ends every span
        // handed out from it.
        Entry loaded {stored ? stamp : std::nullopt, LoadedLibrary(stored.value_or(""))};
        it = m_entries.insert_or_assign(path, std::move(loaded)).first;
    }
    return it->second.library.section(key);
}

std::vector<std::string> sectionBody(std::string_view storedLibrary, const std::string& key)
{
    const LoadedLibrary library(storedLibrary);
    const auto body = library.section(key);
    return {body.begin(), body.end()};
}

} // namespace tav
