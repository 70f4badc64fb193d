/*
 * Formats progress lines for long imports and copies. Each line holds the count done out of the
 * total, a count of rejects, and a time-left guess from the pace so far, optionally behind a bar
 * of '#' and '.' cells. The short overloads fix the words to "rows" and "refused".
 */
#include "batch/ImportProgress.h"

#include <algorithm>
#include <cmath>

namespace tav {
namespace {

    // m:ss, or h:mm:ss from an hour on.
    std::string duration(double seconds)
    {
        // Seconds round up, so 59.2 shows as "1:00" and 3725 as "1:02:05".
        const auto whole = static_cast<long long>(std::ceil(seconds));
        const long long hours = whole / 3600;
        const long long minutes = whole / 60 % 60;
        const long long rest = whole % 60;
        auto two = [](long long n) { return (n < 10 ? "0" : "") + std::to_string(n); };
        return hours > 0 ? std::to_string(hours) + ":" + two(minutes) + ":" + two(rest)
                         : std::to_string(minutes) + ":" + two(rest);
    }

} // namespace

std::string progressText(std::size_t done, std::size_t total, std::size_t refused, double elapsedSeconds)
{
    return progressText(done, total, elapsedSeconds, "rows", refused, "refused");
}

std::string progressText(std::size_t done, std::size_t total, double elapsedSeconds, const std::string& unit,
    std::size_t count, const std::string& countName)
{
    std::string text = std::to_string(done) + "/" + std::to_string(total) + " " + unit + ", "
        + std::to_string(count) + " " + countName;
    if (done > 0 && done < total && elapsedSeconds >= 0) {
        // Example: 1000 of 4000 done in 12 seconds leaves 12/1000*3000 = 36 seconds, shown as
        // "0:36 left". There is no guess at the start, at the end, or with a negative elapsed
        // time.
        const double left = elapsedSeconds / static_cast<double>(done) * static_cast<double>(total - done);
        text += ", " + duration(left) + " left";
    }
    return text;
}

std::string progressBar(
    std::size_t done, std::size_t total, std::size_t refused, double elapsedSeconds, std::size_t width)
{
    return progressBar(done, total, elapsedSeconds, "rows", refused, "refused", width);
}

std::string progressBar(std::size_t done, std::size_t total, double elapsedSeconds, const std::string& unit,
    std::size_t count, const std::string& countName, std::size_t width)
{
    // Integer division: 1234 of 10000 at width 30 fills 3 cells. A total of 0 fills the whole bar,
    // and min keeps a done beyond the total from overfilling it.
    const std::size_t filled = total == 0 ? width : std::min(width, done * width / total);
    return "[" + std::string(filled, '#') + std::string(width - filled, '.') + "] "
        + progressText(done, total, elapsedSeconds, unit, count, countName);
}

} // namespace tav
