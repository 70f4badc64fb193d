#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tav {

// What the report rules read from a CLEP code: the letter of each pair
// (positions 1, 3, 5, 7) and its strength digit (positions 2, 4, 6, 8); a "*"
// or a missing digit reads as 0, a missing letter as a blank.
struct CodeReading {
    std::array<char, 4> letters {};
    std::array<int, 4> strengths {};

    explicit CodeReading(std::string_view code);
};

// Whether a code is a profile as scoring writes it: eight characters, each
// pair's own letter in upper case (C or G, L or S, E or I, P or U) followed
// by a strength 1 to 4, or "*" for a pair that stands at the centre.
bool isProfileCode(std::string_view code);

// "C3 L* E2 P1": the pairs of a code set apart.
std::string spacedCode(std::string_view code);

} // namespace tav
