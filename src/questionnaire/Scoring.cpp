/*
 * Turns an answer sheet into a primary profile. A sheet where any value 1 to 5 appears more often
 * than TamperingLimit allows is refused. Otherwise each letter's answers are summed, each sum is
 * adjusted against its opposite letter, and the stronger letter of each of four pairs goes into
 * the code. A code made of one side's letters alone is chosen again after that side's weakest
 * letter is zeroed. The greatest and secondary letters, stamina, decision method and strength
 * digits are then read from the adjusted sums and the final code.
 */
#include "questionnaire/Scoring.h"

#include <algorithm>

namespace tav {
namespace {

    constexpr Letter LeftLetters[4] = {C, L, E, P};
    constexpr Letter RightLetters[4] = {G, S, I, U};

    Letter opposite(Letter letter)
    {
        // Each pair's two letters are consecutive values differing in the low bit, so flipping it
        // gives the other letter of the pair.
        return static_cast<Letter>(letter ^ 1);
    }

    bool inCode(const std::string& code, Letter letter)
    {
        // A letter's pair is letter / 2 and its code position twice that, so both letters of pair
        // k read position 2k.
        return code[static_cast<std::size_t>(letter / 2 * 2)] == letterName(letter);
    }

    std::string chooseLetters(const std::array<int, LetterCount>& adjusted)
    {
        std::string code = "********";
        for (int pair = 0; pair < 4; ++pair) {
            const Letter left = LeftLetters[pair];
            const Letter right = RightLetters[pair];
            code[static_cast<std::size_t>(pair * 2)]
                = letterName(adjusted[left] >= adjusted[right] ? left : right);
        }
        return code;
    }

    // The letter of `order` that stands in the code and holds the side's largest
    // sum; a later letter of the order replaces an earlier one.
    std::string characteristic(const std::string& code, const std::array<int, LetterCount>& adjusted,
        const Letter (&side)[4], std::initializer_list<Letter> order)
    {
        int largest = 0;
        for (Letter letter : side)
            largest = std::max(largest, adjusted[letter]);
        std::string chosen;
        for (Letter letter : order)
            if (inCode(code, letter) && adjusted[letter] >= largest)
                chosen = std::string(1, letterName(letter));
        return chosen;
    }

    char strengthDigit(int adjusted)
    {
        // Example: 11 gives '1', 12 gives '2', 19 gives '3' and 24 gives '4'.
        if (adjusted <= 11)
            return '1';
        if (adjusted <= 18)
            return '2';
        if (adjusted <= 23)
            return '3';
        return '4';
    }

    int strengthOf(const std::string& code, const std::string& letter)
    {
        if (letter.empty())
            return 0;
        for (std::size_t i = 0; i < 8; i += 2)
            if (code[i] == letter[0])
                return code[i + 1] - '0';
        return 0;
    }

} // namespace

ScoringResult scoreAnswers(const AnswerSheet& answers)
{
    ScoringResult result;
    std::array<int, 6> counts {};
    for (const auto& boxes : answers)
        for (int value : boxes)
            if (value >= 1 && value <= 5)
                ++counts[static_cast<std::size_t>(value)];
    // One value used too often voids the sheet, and the score stays unfilled.
    for (int value = 1; value <= 5; ++value)
        if (counts[static_cast<std::size_t>(value)] > TamperingLimit[static_cast<std::size_t>(value)]) {
            result.verdict = ScoreVerdict::Tampering;
            return result;
        }

    PrimaryScore& score = result.score;
    for (int letter = 0; letter < LetterCount; ++letter)
        for (int value : answers[static_cast<std::size_t>(letter)])
            score.raw[static_cast<std::size_t>(letter)] += value;
    // staminaBase uses the raw sums of C, L, E and U, taken before adjustment.
    int staminaBase = score.raw[C] + score.raw[L] + score.raw[E] + score.raw[U];
    for (int letter = 0; letter < LetterCount; ++letter) {
        const auto other = static_cast<std::size_t>(opposite(static_cast<Letter>(letter)));
        // Example: raw 30 against an opposite raw 20 gives 30 - 5 + 1 = 26; any result below 5 is
        // raised to 5.
        score.adjusted[static_cast<std::size_t>(letter)]
            = std::max(5, score.raw[static_cast<std::size_t>(letter)] - score.raw[other] / 4 + 1);
    }

    std::string code = chooseLetters(score.adjusted);
    // One side only: the weakest letter of that side gives way, once.
    for (const Letter(*side)[4] : {&LeftLetters, &RightLetters}) {
        const bool allOnSide = std::all_of(
            std::begin(*side), std::end(*side), [&](Letter letter) { return inCode(code, letter); });
        // The zeroed letter falls below its opposite, which is at least 5, so the choice moves to
        // the other side. On equal sums the earlier letter of the side is zeroed, and only the
        // first all-one-side case is handled.
        if (allOnSide) {
            Letter weakest = (*side)[0];
            for (Letter letter : *side)
                if (score.adjusted[letter] < score.adjusted[weakest])
                    weakest = letter;
            score.adjusted[weakest] = 0;
            code = chooseLetters(score.adjusted);
            break;
        }
    }

    score.profile.GreatestLetter = characteristic(code, score.adjusted, LeftLetters, {P, E, C, L});
    score.profile.SecondaryLetter = characteristic(code, score.adjusted, RightLetters, {S, I, G, U});

    if (score.profile.GreatestLetter == "C" || score.profile.GreatestLetter == "L")
        staminaBase += 2;
    if (score.profile.GreatestLetter == "P")
        staminaBase -= 2;
    if (score.profile.SecondaryLetter == "I")
        staminaBase -= 2;
    // Example: a base of 88 with greatest letter C becomes 90, giving level 4.
    score.profile.StaminaLevel = staminaBase >= 90 ? 4 : staminaBase >= 66 ? 3 : staminaBase >= 46 ? 2 : 1;

    const bool fact = code[0] == 'C';
    const bool patient = code[6] == 'P';
    // C with P gives 4, C with U gives 3, G with P gives 2, and G with U gives 1.
    score.profile.DecisionMethod = fact ? (patient ? 4 : 3) : (patient ? 2 : 1);

    for (std::size_t pair = 0; pair < 4; ++pair) {
        const char letter = code[pair * 2];
        const Letter chosen
            = letter == letterName(LeftLetters[pair]) ? LeftLetters[pair] : RightLetters[pair];
        // All four digit positions are filled here, so the final code holds no "*".
        code[pair * 2 + 1] = strengthDigit(score.adjusted[chosen]);
    }
    score.profile.ClepCode = code;
    // When characteristic chose no letter, its strength is 0.
    score.profile.GreatestStrength = strengthOf(code, score.profile.GreatestLetter);
    score.profile.SecondaryStrength = strengthOf(code, score.profile.SecondaryLetter);
    return result;
}

} // namespace tav
