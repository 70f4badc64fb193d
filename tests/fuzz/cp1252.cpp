// Windows-1252 both ways: what converts from UTF-8 converts back to the same
// UTF-8, and Windows-1252 text (but its unused codes and DEL) survives the
// trip through UTF-8 (NUL shows as "?", like the unused codes).

#include "codec/Cp1252.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const bool nul = bytes.find('\0') != std::string::npos;
    if (auto cp1252 = tav::utf8ToCp1252(bytes); cp1252 && !nul && tav::cp1252ToUtf8(*cp1252) != bytes)
        std::abort();
    (void)tav::utf8ToCp1252Lossy(bytes);
    bool plain = true;
    for (unsigned char c : bytes)
        plain = plain && c != 0x7F && (c < 0x80 || tav::cp1252CodePoint(c) != 0);
    if (plain && !nul && tav::utf8ToCp1252(tav::cp1252ToUtf8(bytes)) != bytes)
        std::abort();
    return 0;
}
