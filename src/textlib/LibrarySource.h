#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tav {

// Plain library sources are UTF-8 text: key lines ("~001 comment") and the body
// lines that follow. The stored library is Windows-1252, every line scrambled,
// CR LF line ends, closed by an end line.
inline constexpr const char* LibraryEndLine = "~END";

struct PackResult {
    std::string stored; // the library file's bytes, when ok
    std::vector<std::string> errors; // one per offending line, naming it
    bool ok() const { return errors.empty(); }
};

PackResult packLibrary(std::string_view plainUtf8, const std::string& sourceName = "plain");
// The plain text of a stored library, as UTF-8 with LF line ends.
std::string unpackLibrary(std::string_view stored);

// Every key each library must hold.
std::vector<std::string> requiredKeys(const std::string& library); // "primary" or "second"

// Everything wrong with a plain source: missing keys, overlong lines, stray
// "~" lines, unencodable characters, duplicate keys and duplicate bodies.
std::vector<std::string> checkLibrary(std::string_view plainUtf8, const std::vector<std::string>& required,
    const std::string& sourceName = "plain");

inline constexpr std::size_t MaxBodyLine = 72;

} // namespace tav
