/*
 * Converts text between UTF-8 and Windows-1252 and upper-cases Windows-1252 bytes. Each byte maps
 * to the code point of the same value except 0x80–0x9F, which go through one 32-entry table in
 * both directions, a 0 entry marking a byte with no character. Decoding walks UTF-8 one checked
 * sequence at a time with nextCodePoint; the strict conversion fails on any character the set
 * lacks, the lossy one writes '?'. Upper-casing is byte arithmetic, so it needs no conversion and
 * keeps the length.
 */
#include "codec/Cp1252.h"

namespace tav {
namespace {

    // Code points of 0x80..0x9F; 0 marks the codes Windows-1252 leaves unused.
    constexpr char32_t HighControls[32] = {
        0x20AC,
        0,
        0x201A,
        0x0192,
        0x201E,
        0x2026,
        0x2020,
        0x2021,
        0x02C6,
        0x2030,
        0x0160,
        0x2039,
        0x0152,
        0,
        0x017D,
        0,
        0,
        0x2018,
        0x2019,
        0x201C,
        0x201D,
        0x2022,
        0x2013,
        0x2014,
        0x02DC,
        0x2122,
        0x0161,
        0x203A,
        0x0153,
        0,
        0x017E,
        0x0178,
    };

    // Writes at most three bytes: callers pass the table's code points, bytes outside 0x80–0x9F,
    // or '?', all below 0x10000. For 0xE9, 0xC0 | 0x03 and 0x80 | 0x29 give C3 A9.
    void appendUtf8(std::string& out, char32_t cp)
    {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

} // namespace

char32_t cp1252CodePoint(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return HighControls[byte - 0x80];
    return byte;
}

std::optional<unsigned char> cp1252Byte(char32_t cp)
{
    // Below 0x80 and in 0xA0–0xFF the byte equals the code point.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<unsigned char>(cp);
    // A linear search of the 32 entries gives the byte back as 0x80 plus the index.
    for (int i = 0; i < 32; ++i)
        if (HighControls[i] != 0 && HighControls[i] == cp)
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

char upperCase(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 'a' && byte <= 'z')
        return static_cast<char>(byte - 0x20);
    // Latin-1's small letters à … þ sit 0x20 above their capitals; ÷ among
    // them is no letter.
    if (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7)
        return static_cast<char>(byte - 0x20);
    // Here the small and capital forms are 0x10 apart, as 0x9A − 0x10 = 0x8A; ÿ's capital sits at
    // 0x9F.
    switch (byte) {
    case 0x9A: // š
    case 0x9C: // œ
    case 0x9E: // ž
        return static_cast<char>(byte - 0x10);
    case 0xFF: // ÿ
        return static_cast<char>(0x9F);
    default:
        return c;
    }
}

std::string upperCase(std::string text)
{
    for (char& c : text)
        c = upperCase(c);
    return text;
}

namespace {

    // The code point of the UTF-8 sequence at text[i], advancing i past it;
    // nullopt for a sequence that is not well-formed UTF-8 (cut short, a
    // stray continuation byte, an over-long form such as C0 A2 for a double
    // quote, a surrogate, or past U+10FFFF).
    std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& i)
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        char32_t cp;
        std::size_t length;
        char32_t least;
        if (lead < 0x80) {
            ++i;
            return lead;
        } else if ((lead & 0xE0) == 0xC0) {
            cp = lead & 0x1F;
            length = 2;
            least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            cp = lead & 0x0F;
            length = 3;
            least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            cp = lead & 0x07;
            length = 4;
            least = 0x10000;
        } else {
            // Lead bytes 0x80–0xBF (continuations) and 0xF8 and above start no sequence.
            return std::nullopt;
        }
        // A sequence cut short by the end of the text fails rather than reading past it.
        if (i + length > text.size())
            return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            cp = (cp << 6) | (next & 0x3F);
        }
        // least rejects over-long forms: C0 A2 decodes to 0x22, below 0x80, and fails. Leads C0,
        // C1 and F5 or above pass the masks but always fail here.
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return std::nullopt;
        i += length;
        return cp;
    }

} // namespace

bool isUtf8(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();)
        if (!nextCodePoint(bytes, i))
            return false;
    return true;
}

bool holdsUtf8Sequence(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Bytes below 0xC2 are ASCII, continuation bytes, or C0 and C1, which only start over-long
        // forms, so none can begin a valid sequence of two bytes or more.
        if (static_cast<unsigned char>(bytes[i]) < 0xC2)
            continue;
        // A copy of i, so the search still moves on one byte at a time.
        std::size_t at = i;
        if (nextCodePoint(bytes, at))
            return true;
    }
    return false;
}

std::optional<unsigned char> undefinedCp1252Byte(std::string_view bytes)
{
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes below 0x80 are never undefined; above it the table's 0 marks them.
        if (byte >= 0x80 && cp1252CodePoint(byte) == 0)
            return byte;
    }
    return std::nullopt;
}

std::optional<std::string> utf8ToCp1252(const std::string& utf8)
{
    std::string out;
    // Each code point, at least one byte long, becomes one byte, so the output is never longer
    // than the input.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        auto cp = nextCodePoint(utf8, i);
        // DEL is a control that no file of ours holds.
        if (!cp || *cp == 0x7F)
            return std::nullopt;
        auto byte = cp1252Byte(*cp);
        if (!byte)
            return std::nullopt;
        out += static_cast<char>(*byte);
    }
    return out;
}

std::optional<std::string> utf8ToCp1252Lossy(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        auto cp = nextCodePoint(utf8, i);
        if (!cp)
            return std::nullopt;
        auto byte = cp1252Byte(*cp);
        out += byte ? static_cast<char>(*byte) : '?';
    }
    return out;
}

std::string cp1252ToUtf8(std::string_view cp1252)
{
    std::string out;
    out.reserve(cp1252.size());
    for (char c : cp1252) {
        char32_t cp = cp1252CodePoint(static_cast<unsigned char>(c));
        // An undefined byte becomes '?' in place of U+0000.
        appendUtf8(out, cp == 0 ? U'?' : cp);
    }
    return out;
}

} // namespace tav
