/*
 * Spells profile values for reports: decision methods 1 to 4 map to fixed words and any other
 * value to empty, and non-negative numbers get a leading blank where a minus would stand.
 */
#include "questionnaire/ProfileWords.h"

namespace tav {

std::string decisionWord(long decisionMethod)
{
    switch (decisionMethod) {
    case 1:
        return "Impulsive";
    case 2:
        return "Feeling";
    case 3:
        return "Fact/Feeling";
    case 4:
        return "Factual";
    default:
        return "";
    }
}

std::string signedNumber(long value)
{
    // 0 reads " 0" and -3 reads "-3".
    return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

} // namespace tav
