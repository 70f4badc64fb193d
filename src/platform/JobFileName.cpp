#include "platform/JobFileName.h"

#include "codec/Cp1252.h"
#include "platform/Clock.h"

namespace tav {
namespace {

    // The longest subject kept: names and job titles hold 30 characters.
    constexpr std::size_t SubjectLimit = 40;

    bool keeps(unsigned char c)
    {
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-'
            || c == '.')
            return true;
        // The letters of Windows-1252 beyond ASCII (not the signs among them).
        switch (c) {
        case 0x8A:
        case 0x8C:
        case 0x8E:
        case 0x9A:
        case 0x9C:
        case 0x9E:
        case 0x9F:
            return true;
        case 0xD7:
        case 0xF7:
            return false;
        default:
            return c >= 0xC0;
        }
    }

    // One part of the name: kept characters, every other run one "_", no
    // separator or dot at either end (a name never starts hidden or ends in ".").
    std::string safePart(const std::string& text, std::size_t limit)
    {
        std::string out;
        for (char c : text) {
            if (keeps(static_cast<unsigned char>(c)))
                out += c;
            else if (!out.empty() && out.back() != '_')
                out += '_';
            if (out.size() >= limit)
                break;
        }
        while (!out.empty() && (out.back() == '_' || out.back() == '-' || out.back() == '.'))
            out.pop_back();
        std::size_t start = 0;
        while (start < out.size() && (out[start] == '_' || out[start] == '-' || out[start] == '.'))
            ++start;
        return cp1252ToUtf8(out.substr(start));
    }

    std::string digitsOnly(const std::string& text)
    {
        std::string out;
        for (char c : text)
            if (c >= '0' && c <= '9')
                out += c;
        return out;
    }

} // namespace

std::string jobFileStem(
    const std::string& subject, const std::string& report, const std::string& date, const std::string& time)
{
    std::string stem = "Tavolin";
    for (const std::string& part : {safePart(subject, SubjectLimit), safePart(report, SubjectLimit)})
        if (!part.empty())
            stem += "-" + part;
    // Year first, so that a folder lists its jobs in the order they were made.
    const std::string day
        = isRecordDate(date) ? date.substr(6, 4) + "-" + date.substr(0, 5) : safePart(date, 10);
    if (!day.empty())
        stem += "-" + day;
    const std::string clock = digitsOnly(time);
    if (!clock.empty())
        stem += "-" + clock;
    return stem;
}

} // namespace tav
