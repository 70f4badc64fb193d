/*
 * Makes and checks secret tokens: randomToken draws 16 bytes from getrandom and digestOf hashes
 * text with nettle's SHA-256, both printing bytes as lower-case hex through hex.
 */
#include "platform/Secrets.h"

#include <array>
#include <cerrno>
#include <nettle/sha2.h>
#include <sys/random.h>

namespace tav {
namespace {

    std::string hex(const unsigned char* bytes, std::size_t size)
    {
        static constexpr char Digits[] = "0123456789abcdef";
        std::string text;
        text.reserve(size * 2);
        for (std::size_t i = 0; i < size; ++i) {
            // High nibble first, so byte 0x3f gives "3f".
            text += Digits[bytes[i] >> 4];
            text += Digits[bytes[i] & 0x0f];
        }
        return text;
    }

} // namespace

std::optional<std::string> randomToken()
{
    std::array<unsigned char, 16> bytes {};
    std::size_t got = 0;
    // getrandom may return fewer bytes than asked, so the loop asks again for the rest.
    while (got < bytes.size()) {
        const ssize_t n = ::getrandom(bytes.data() + got, bytes.size() - got, 0);
        if (n < 0) {
            // A signal interrupted the call before any bytes came; it is tried again.
            if (errno == EINTR)
                continue;
            // Any other error gives no token rather than a partial one.
            return std::nullopt;
        }
        got += static_cast<std::size_t>(n);
    }
    return hex(bytes.data(), bytes.size());
}

std::string digestOf(std::string_view text)
{
    sha256_ctx context {};
    sha256_init(&context);
    sha256_update(&context, text.size(), reinterpret_cast<const std::uint8_t*>(text.data()));
    std::array<unsigned char, SHA256_DIGEST_SIZE> digest {};
    sha256_digest(&context, digest.size(), digest.data());
    return hex(digest.data(), digest.size());
}

bool sameSecret(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    unsigned char differs = 0;
    // Every byte pair is compared with no early exit, so the loop always runs the full length.
    for (std::size_t i = 0; i < a.size(); ++i)
        differs |= static_cast<unsigned char>(a[i] ^ b[i]);
    return differs == 0;
}

} // namespace tav
