/*
 * Unscrambles stored lines one at a time, skipping until a line starts with key, then collecting
 * the lines after it up to the next "~" line, with no index built.
 */
#include "textlib/SectionScan.h"

#include "platform/Lines.h"
#include "textlib/Scramble.h"

namespace tav {

std::vector<std::string> sectionBody(std::string_view storedLibrary, const std::string& key)
{
    std::vector<std::string> body;
    bool inSection = false;
    for (std::string_view stored : splitLines(storedLibrary)) {
        std::string line(stored);
        UnscrambleLine(line);
        if (inSection) {
            if (!line.empty() && line[0] == '~')
                break;
            body.push_back(std::move(line));
        } else if (line.size() >= key.size() && line.compare(0, key.size(), key) == 0) {
            inSection = true;
        }
    }
    return body;
}

} // namespace tav
