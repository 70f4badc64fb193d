#include "questionnaire/AnswerSheet.h"

#include "report/PairLetters.h"

namespace tav {

// The letters run pair by pair, the left letter of each first.
char letterName(Letter letter)
{
    const auto at = static_cast<std::size_t>(letter);
    return at % 2 == 0 ? LeftLetters[at / 2] : RightLetters[at / 2];
}

std::optional<Letter> letterOf(char name)
{
    for (std::size_t pair = 0; pair < PairCount; ++pair) {
        if (LeftLetters[pair] == name)
            return static_cast<Letter>(pair * 2);
        if (RightLetters[pair] == name)
            return static_cast<Letter>(pair * 2 + 1);
    }
    return std::nullopt;
}

} // namespace tav
