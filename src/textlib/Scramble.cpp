/*
 * Adds keyValueAt(i) to each byte by its position when scrambling and subtracts it when
 * unscrambling, so any line scrambleLine accepts comes back unchanged.
 */
#include "textlib/Scramble.h"

namespace tav {

void UnscrambleLine(std::string& line)
{
    for (std::size_t i = 0; i < line.size(); ++i) {
        const int code = static_cast<unsigned char>(line[i]) - keyValueAt(i);
        line[i] = code >= 1 ? static_cast<char>(code) : '?';
    }
}

std::optional<std::string> scrambleLine(const std::string& plain, std::size_t* badColumn)
{
    std::string stored(plain.size(), '\0');
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const int plainCode = static_cast<unsigned char>(plain[i]);
        const int code = plainCode + keyValueAt(i);
        // Zero bytes are refused so an unscrambled code is at least 1, and CR or LF results are
        // refused because the stored file is split into lines on them.
        if (plainCode < 1 || code > 255 || code == '\r' || code == '\n') {
            if (badColumn)
                *badColumn = i + 1;
            return std::nullopt;
        }
        stored[i] = static_cast<char>(code);
    }
    return stored;
}

} // namespace tav
