#include "platform/Clock.h"

#include <cctype>
#include <cstdlib>
#include <ctime>

namespace tav {
namespace {

    std::string formatNow(const char* format)
    {
        std::time_t now = std::time(nullptr);
        std::tm local {};
        localtime_r(&now, &local);
        char buffer[32];
        std::strftime(buffer, sizeof buffer, format, &local);
        return buffer;
    }

} // namespace

std::string SystemClock::today()
{
    return m_fixedDate ? *m_fixedDate : formatNow("%m-%d-%Y");
}

std::string SystemClock::timeOfDay()
{
    return formatNow("%H:%M:%S");
}

bool isDate(const std::string& text)
{
    if (text.size() != 10 || text[2] != '-' || text[5] != '-')
        return false;
    for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u, 8u, 9u})
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
    const int month = std::atoi(text.substr(0, 2).c_str());
    const int day = std::atoi(text.substr(3, 2).c_str());
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

std::optional<std::string> ProcessEnvironment::get(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    if (!value)
        return std::nullopt;
    return std::string(value);
}

} // namespace tav
