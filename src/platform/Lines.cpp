/*
 * Cuts text into its lines, as views into content without line ends, so content must outlive the
 * vector; "a\r\nb\n" gives "a" and "b".
 */
#include "platform/Lines.h"

namespace tav {

std::vector<std::string_view> splitLines(std::string_view content)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        std::size_t next = end == std::string_view::npos ? content.size() : end + 1;
        if (end == std::string_view::npos)
            end = content.size();
        std::size_t stop = end;
        // A CR is dropped only when it closes the line, before its LF or at the text's end.
        if (stop > start && content[stop - 1] == '\r')
            --stop;
        lines.push_back(content.substr(start, stop - start));
        start = next;
    }
    return lines;
}

} // namespace tav
