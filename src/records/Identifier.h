#pragma once

#include <cstddef>

namespace tav {

// How many characters a person's identifier has: the boxes take no more, a
// sheet with fewer is not scored, and lookups compare this many.
inline constexpr std::size_t IdentifierLength = 9;

} // namespace tav
