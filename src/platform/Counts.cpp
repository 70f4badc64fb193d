/*
 * Formats counts for messages: grouped puts a comma before each three-digit group counted from the
 * right, and counted appends the singular or plural noun.
 */
#include "platform/Counts.h"

namespace tav {

std::string grouped(std::size_t n)
{
    const std::string digits = std::to_string(n);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // For "1234567" commas go before indices 1 and 4, giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    return text;
}

std::string counted(std::size_t n, std::string_view one, std::string_view many)
{
    std::string what(n == 1 ? one : many.empty() ? std::string(one) + "s" : many);
    return grouped(n) + " " + what;
}

} // namespace tav
