#include "questionnaire/KeyFilters.h"

#include <cctype>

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
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

std::string upperCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace tav
