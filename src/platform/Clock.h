#pragma once

#include <optional>
#include <string>

namespace tav {

class Clock {
public:
    virtual ~Clock() = default;
    // Today's date as mm-dd-yyyy.
    virtual std::string today() = 0;
    // The time of day as hh:mm:ss, 24-hour.
    virtual std::string timeOfDay() = 0;
};

// The system clock, or a fixed date where one was set (scripts, tests).
class SystemClock : public Clock {
public:
    std::string today() override;
    std::string timeOfDay() override;
    // Fixes the date from now on; the time of day keeps running.
    void fixDate(std::string mmddyyyy) { m_fixedDate = std::move(mmddyyyy); }

private:
    std::optional<std::string> m_fixedDate;
};

// The years a date the program takes may fall in: any evaluation an office
// keys or imports, and none that a slip of the keyboard makes (0001, 9999).
inline constexpr int FirstYear = 1900;
inline constexpr int LastYear = 2099;

// True for a day of the calendar written mm-dd-yyyy (02-29 in leap years
// only), from FirstYear to LastYear.
bool isDate(const std::string& text);
// The same day written yyyy-mm-dd.
bool isIsoDate(const std::string& text);
// A date as stored records may hold it: mm-dd-yyyy with a month of 1 to 12
// and a day of 1 to 31, whatever the year. Records stored before dates were
// checked (02-31-2001, 12-31-1899) are read, sorted and erased as before, and
// as the database's own erasure reads them.
bool isRecordDate(const std::string& text);
// Why text is not a date as isDate takes it, naming it and the form it
// should have; empty when it is one.
std::string notADate(const std::string& text);
// The same for yyyy-mm-dd.
std::string notAnIsoDate(const std::string& text);

class Environment {
public:
    virtual ~Environment() = default;
    virtual std::optional<std::string> get(const std::string& name) = 0;
};

class ProcessEnvironment : public Environment {
public:
    std::optional<std::string> get(const std::string& name) override;
};

} // namespace tav
