#include "questionnaire/AnswerSheet.h"

#include <string_view>

namespace tav {
namespace {

    constexpr std::string_view LetterNames = "CGLSEIPU";

} // namespace

char letterName(Letter letter)
{
    return LetterNames[static_cast<std::size_t>(letter)];
}

std::optional<Letter> letterOf(char name)
{
    const auto at = LetterNames.find(name);
    if (at == std::string_view::npos)
        return std::nullopt;
    return static_cast<Letter>(at);
}

} // namespace tav
