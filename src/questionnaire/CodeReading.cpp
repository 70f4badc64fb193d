/*
 * Reads and formats eight-character profile codes. CodeReading splits any code into four letters
 * and strengths, padding short input. isProfileCode checks a code against each pair's own letters
 * and the digits 1 to 4 or "*". spacedCode puts a blank between pairs.
 */
#include "questionnaire/CodeReading.h"

#include "report/PairLetters.h"

namespace tav {

CodeReading::CodeReading(std::string_view code)
{
    for (std::size_t pair = 0; pair < 4; ++pair) {
        // For "C3L", pair 1 reads L with strength 0, and pairs 2 and 3 read a blank with 0; a "*"
        // also reads as 0.
        letters[pair] = pair * 2 < code.size() ? code[pair * 2] : ' ';
        const char digit = pair * 2 + 1 < code.size() ? code[pair * 2 + 1] : ' ';
        strengths[pair] = digit >= '0' && digit <= '9' ? digit - '0' : 0;
    }
}

bool isProfileCode(std::string_view code)
{
    if (code.size() != 2 * PairCount)
        return false;
    for (std::size_t pair = 0; pair < PairCount; ++pair) {
        const char letter = code[2 * pair];
        const char digit = code[2 * pair + 1];
        if ((letter != LeftLetters[pair] && letter != RightLetters[pair])
            || ((digit < '1' || digit > '4') && digit != '*'))
            return false;
    }
    return true;
}

std::string spacedCode(std::string_view code)
{
    std::string spaced;
    // Only the first eight characters are kept, so "C3L*E2P1X" spaces as "C3 L* E2 P1".
    for (std::size_t i = 0; i < code.size() && i < 8; ++i) {
        if (i > 0 && i % 2 == 0)
            spaced += ' ';
        spaced += code[i];
    }
    return spaced;
}

} // namespace tav
