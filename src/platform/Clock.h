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

// True for a well-formed mm-dd-yyyy date.
bool isDate(const std::string& text);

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
