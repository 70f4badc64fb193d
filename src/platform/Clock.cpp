/*
 * Gives the system clock's date and time as text, checks written dates against the calendar and
 * the years FirstYear to LastYear, words the refusal for a bad one, and reads process environment
 * variables. isDate and isIsoDate share number and isDay and differ only in where the parts sit.
 * isRecordDate checks only the ranges of month and day.
 */
#include "platform/Clock.h"

#include <cctype>
#include <cstdlib>
#include <ctime>

namespace tav {
namespace {

    // Formats local time into a 32-byte buffer. The two formats used give 10 and 8 characters.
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
    // A fixed date wins over the clock, while timeOfDay keeps reading the clock.
    return m_fixedDate ? *m_fixedDate : formatNow("%m-%d-%Y");
}

std::string SystemClock::timeOfDay()
{
    return formatNow("%H:%M:%S");
}

namespace {

    // The number of the digits at text[at], at[at + count - 1]; -1 when one
    // of them is no digit.
    int number(const std::string& text, std::size_t at, std::size_t count)
    {
        // For "07-04-2001", at 6 with count 4 gives 2001. Callers check the length of 10 first, so
        // every index read stays in range.
        int value = 0;
        for (std::size_t i = at; i < at + count; ++i) {
            if (!std::isdigit(static_cast<unsigned char>(text[i])))
                return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    }

    bool isDay(int year, int month, int day)
    {
        // A -1 from number fails here, since it is below 1 and below FirstYear.
        if (year < FirstYear || year > LastYear || month < 1 || month > 12 || day < 1)
            return false;
        // February is listed as 29 days. The last clause then admits the 29th only in a leap year:
        // 02-29-2000 passes, but 02-29-1900 fails because 1900 divides by 100 and not by 400.
        static constexpr int Days[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return day <= Days[month - 1] && (month != 2 || day < 29 || leap);
    }

    std::string refusal(const std::string& text, const char* form)
    {
        return text + " is not a date: give a day of the calendar as " + form + ", from "
            + std::to_string(FirstYear) + " to " + std::to_string(LastYear);
    }

} // namespace

bool isDate(const std::string& text)
{
    return text.size() == 10 && text[2] == '-' && text[5] == '-'
        && isDay(number(text, 6, 4), number(text, 0, 2), number(text, 3, 2));
}

bool isRecordDate(const std::string& text)
{
    // The year needs only four digits, and the day is not checked against its month, so 02-31-2001
    // passes.
    if (text.size() != 10 || text[2] != '-' || text[5] != '-' || number(text, 6, 4) < 0)
        return false;
    const int month = number(text, 0, 2);
    const int day = number(text, 3, 2);
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

bool isIsoDate(const std::string& text)
{
    return text.size() == 10 && text[4] == '-' && text[7] == '-'
        && isDay(number(text, 0, 4), number(text, 5, 2), number(text, 8, 2));
}

std::string notADate(const std::string& text)
{
    // An empty result means the text was accepted.
    return isDate(text) ? std::string() : refusal(text, "MM-DD-YYYY");
}

std::string notAnIsoDate(const std::string& text)
{
    return isIsoDate(text) ? std::string() : refusal(text, "YYYY-MM-DD");
}

std::optional<std::string> ProcessEnvironment::get(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    // An unset variable gives nullopt, while a set but empty one gives "".
    if (!value)
        return std::nullopt;
    return std::string(value);
}

} // namespace tav
