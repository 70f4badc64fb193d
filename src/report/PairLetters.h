#pragma once

#include <array>
#include <cstddef>
#include <optional>

namespace tav {

// The four opposed pairs of characteristics in the order a code holds them:
// C-G, L-S, E-I, P-U. Each pair's left letter is C, L, E or P, its right
// letter G, S, I or U.
inline constexpr std::size_t PairCount = 4;
inline constexpr std::array<char, PairCount> LeftLetters {'C', 'L', 'E', 'P'};
inline constexpr std::array<char, PairCount> RightLetters {'G', 'S', 'I', 'U'};

// The pair whose left letter is given, or nullopt.
constexpr std::optional<std::size_t> pairOfLeftLetter(char letter)
{
    for (std::size_t pair = 0; pair < PairCount; ++pair)
        if (LeftLetters[pair] == letter)
            return pair;
    return std::nullopt;
}

} // namespace tav
