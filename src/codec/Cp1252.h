#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tav {

// Windows-1252, the character set of every file the program reads or writes.
// Returns nullopt when the input holds a character (or, from UTF-8, a sequence)
// that the other side cannot represent.
std::optional<std::string> utf8ToCp1252(const std::string& utf8);
std::string cp1252ToUtf8(std::string_view cp1252);
// Well-formed UTF-8 as Windows-1252, a character it cannot hold as "?";
// nullopt when the text is not well-formed UTF-8.
std::optional<std::string> utf8ToCp1252Lossy(std::string_view utf8);

// Whether the bytes are well-formed UTF-8 (plain ASCII is).
bool isUtf8(std::string_view bytes);
// Whether the bytes hold a well-formed UTF-8 sequence of two bytes or more.
// Text taken as Windows-1252 that holds one was most likely written as UTF-8
// ("Ã¼" for "ü"): no name or title pairs those letters and signs.
bool holdsUtf8Sequence(std::string_view bytes);
// The first of the bytes that Windows-1252 leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D), or nullopt.
std::optional<unsigned char> undefinedCp1252Byte(std::string_view bytes);

// The Unicode code point of one Windows-1252 byte; 0 for the five unused codes.
char32_t cp1252CodePoint(unsigned char byte);
// The Windows-1252 byte of a code point, or nullopt.
std::optional<unsigned char> cp1252Byte(char32_t codePoint);

// The capital of a Windows-1252 letter that has one in the set (a → A,
// à → À … þ → Þ, š → Š, œ → Œ, ž → Ž, ÿ → Ÿ); any other byte as it is (ß, µ
// and ÷ among them). Every upper-casing in the program goes through here, so
// a name reads the same on the form, in History and in the export.
char upperCase(char c);
std::string upperCase(std::string text);

} // namespace tav
