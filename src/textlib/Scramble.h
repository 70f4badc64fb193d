#pragma once

#include <array>
#include <optional>
#include <string>

namespace tav {

// The four key values of the stored text library lines: character 1 uses the
// first, 2 the second, 3 the third, every later character the fourth. Small
// enough that every printable Windows-1252 character but the last few stays
// within 1..255 once scrambled, and no scrambled character is CR or LF.
inline constexpr std::array<int, 4> KeyValues {3, 1, 4, 2};

inline int keyValueAt(std::size_t index)
{
    return KeyValues[index < 3 ? index : 3];
}

// Turns a stored line into its plain text, in place. A stored code at or below
// its key value (never written by the packer) reads as "?".
void UnscrambleLine(std::string& line);

// The stored form of a plain line; nullopt when a character cannot be stored
// (its scrambled code would leave 1..255 or be CR or LF). Then *badColumn
// receives the 1-based column of the first such character.
std::optional<std::string> scrambleLine(const std::string& plain, std::size_t* badColumn = nullptr);

} // namespace tav
