#pragma once

#include <array>
#include <optional>

namespace tav {

// The eight scale letters in the order of the pairs: C/G, L/S, E/I, P/U.
enum Letter { C, G, L, S, E, I, P, U, LetterCount };

// One answer sheet: for each letter the values of its five boxes (1..5, 0 for
// an empty box), boxes 1 to 5 of the letter in rank order.
using AnswerSheet = std::array<std::array<int, 5>, LetterCount>;

char letterName(Letter letter);
// The letter of a name ('C' ... 'U'), or nullopt.
std::optional<Letter> letterOf(char name);

} // namespace tav
