#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tav {

// A token no one can guess: 128 bits from the system's random source, as 32
// lower-case hex digits; nullopt when the source fails.
std::optional<std::string> randomToken();

// The SHA-256 digest of text, as 64 lower-case hex digits: what is kept of a
// token, so that what is stored lets no one answer in its place.
std::string digestOf(std::string_view text);

// Whether two texts are equal, in a time that does not depend on where they
// differ (their lengths aside).
bool sameSecret(std::string_view a, std::string_view b);

} // namespace tav
