/*
 * Parses settings text of the INI kind. Only keys inside a [tavolin] section are read, and the
 * section name is matched in any case. Blank lines, lines starting with ; or #, and lines without
 * = are skipped. Keys and values are trimmed of white space, and keys are compared in lower case.
 * The organisation and the fine print take any value, even an empty one. The printer and the PDF
 * folder are set only from a value that is not empty, so an empty value keeps what Settings starts
 * with. A later line overwrites an earlier one.
 */
#include "app/Settings.h"

#include "platform/Lines.h"

#include <algorithm>
#include <cctype>

namespace tav {
namespace {

    std::string_view trim(std::string_view text)
    {
        // Characters are cast to unsigned char because isspace and tolower are undefined for
        // negative char values.
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
            text.remove_prefix(1);
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
            text.remove_suffix(1);
        return text;
    }

    std::string lower(std::string_view text)
    {
        std::string out(text);
        std::transform(out.begin(), out.end(), out.begin(),
            [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return out;
    }

} // namespace

Settings parseSettings(std::string_view ini)
{
    Settings settings;
    bool inSection = false;
    for (std::string_view raw : splitLines(ini)) {
        std::string_view line = trim(raw);
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            // Any other header ends the section, and the section may appear again: in "[TAVOLIN]
            // ... [other] ... [Tavolin]" both tavolin parts are read.
            inSection = lower(line) == "[tavolin]";
            continue;
        }
        const auto equals = line.find('=');
        if (!inSection || equals == std::string_view::npos)
            continue;
        const std::string key = lower(trim(line.substr(0, equals)));
        const std::string value(trim(line.substr(equals + 1)));
        if (key == "organisation")
            settings.organisation = value;
        else if (key == "fineprint")
            settings.finePrint = value;
        else if (key == "printer" && !value.empty())
            settings.printer = value;
        else if (key == "pdffolder" && !value.empty())
            settings.pdfFolder = value;
    }
    return settings;
}

} // namespace tav
