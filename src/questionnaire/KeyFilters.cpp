/*
 * Filters typed characters: the double quote and control characters below 0x20 are refused, and
 * identifier keys are also upper-cased.
 */
#include "questionnaire/KeyFilters.h"

#include "codec/Cp1252.h"

namespace tav {

std::optional<char> nameKey(char c)
{
    if (c == '"' || static_cast<unsigned char>(c) < 0x20)
        return std::nullopt;
    return c;
}

std::optional<char> identifierKey(char c)
{
    if (!nameKey(c))
        return std::nullopt;
    return upperCase(c);
}

} // namespace tav
