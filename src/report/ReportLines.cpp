/*
 * Indexes a text file's line starts in one pass over fixed-size blocks, then reads any single line
 * by its byte span from the file it keeps open. Starts are kept as 32-bit offsets from a 64-bit
 * base recorded every 2^16 lines, so start(i) is bases[i >> 16] + starts[i]. forEachLine streams
 * the lines through the platform's block reader instead, reading alone through line() any line too
 * long for that reader, and text() joins that stream. If indexing stops early, count() covers only
 * the lines found up to then.
 */
#include "report/ReportLines.h"

#include "platform/Files.h"
#include "platform/LineBlocks.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace tav {
namespace {

    // Each group of 2^16 consecutive lines shares one 64-bit base.
    constexpr unsigned GroupBits = 16;

    // The lines' open file, lent to a block reader that must not close it.
    class LentReader : public FileReader {
    public:
        explicit LentReader(FileReader& file)
            : m_file(file)
        {
        }
        // Only forwards reads; it holds a reference and does not own the reader, so destroying it
        // leaves the lines' own reader in place.
        long long readAt(unsigned long long offset, char* buffer, std::size_t size) override
        {
            return m_file.readAt(offset, buffer, size);
        }

    private:
        FileReader& m_file;
    };

} // namespace

// Defined here rather than in the header, where FileReader is only declared, because destroying a
// unique_ptr needs the complete type.
ReportLines::ReportLines() = default;
ReportLines::ReportLines(ReportLines&&) noexcept = default;
ReportLines& ReportLines::operator=(ReportLines&&) noexcept = default;
ReportLines::~ReportLines() = default;

ReportLines::ReportLines(std::unique_ptr<FileReader> file, std::size_t blockSize)
    : m_file(std::move(file))
{
    if (!m_file)
        return;
    // At least one byte, so each read has room for data.
    blockSize = std::max<std::size_t>(blockSize, 1);
    const auto block = std::make_unique_for_overwrite<char[]>(blockSize);
    // Adds the start of the next line; false when it lies too far from its
    // group's base to be kept (lines of 64 KiB on average: no report of ours).
    auto add = [this](std::uint64_t start) {
        const std::size_t index = m_starts.size();
        if ((index & ((std::size_t {1} << GroupBits) - 1)) == 0)
            m_bases.push_back(start);
        const std::uint64_t offset = start - m_bases.back();
        if (offset > std::numeric_limits<std::uint32_t>::max())
            return false;
        m_starts.push_back(static_cast<std::uint32_t>(offset));
        return true;
    };
    add(0);
    std::uint64_t offset = 0;
    std::uint64_t lineStart = 0;
    // Counts as the byte before the file, so an LF at byte 0 is not taken as ending a CR LF.
    char last = '\n';
    for (;;) {
        // End of file or a failed read ends indexing with the lines found so far.
        const long long n = m_file->readAt(offset, block.get(), blockSize);
        if (n <= 0)
            break;
        const char* data = block.get();
        const char* end = data + n;
        for (const char* p = data; p < end;) {
            const char* lineEnd
                = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
            if (!lineEnd)
                break;
            const std::uint64_t at = offset + static_cast<std::uint64_t>(lineEnd - data);
            // A CR just before the LF may sit at the end of the previous block, hence last.
            const char before = lineEnd > data ? lineEnd[-1] : last;
            // The line end is left out of the length: "ab\r\n" at byte 0 has at 3, and 3 - 0 - 1
            // gives 2.
            m_longest = std::max<std::size_t>(m_longest, at - lineStart - (before == '\r' && at > lineStart));
            lineStart = at + 1;
            // An LF as the file's last byte still adds a start, which serves as the end of the
            // last line.
            if (!add(lineStart))
                return;
            p = lineEnd + 1;
        }
        last = end[-1];
        offset += static_cast<std::uint64_t>(n);
    }
    // A last line without a line end.
    if (offset > lineStart) {
        m_longest = std::max<std::size_t>(m_longest, offset - lineStart);
        add(offset);
    }
}

std::uint64_t ReportLines::start(std::size_t index) const
{
    return m_bases[index >> GroupBits] + m_starts[index];
}

std::string ReportLines::line(std::size_t index) const
{
    if (index >= count())
        return {};
    const std::uint64_t from = start(index);
    // The span includes the line end; reading at most MaxLineShown + 2 bytes covers the shown text
    // plus CR LF without reading a longer line whole.
    const std::size_t length = std::min<std::uint64_t>(start(index + 1) - from, MaxLineShown + 2);
    std::string text(length, '\0');
    const long long n = m_file->readAt(from, text.data(), length);
    // A short read keeps what arrived; a negative result leaves the text empty.
    text.resize(static_cast<std::size_t>(std::max(n, 0LL)));
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    if (text.size() > MaxLineShown)
        text.resize(MaxLineShown);
    return text;
}

void ReportLines::forEachLine(const std::function<void(std::string_view)>& visit) const
{
    if (!m_file)
        return;
    // The block reader passes over a line longer than it hands out; such a
    // line (no report of ours has one) is read alone, so that every line
    // shows in its place.
    const auto passedOver = [this](std::size_t index) {
        // The span still includes the line end; the two bytes read next take it off before
        // comparing with the block reader's limit.
        std::uint64_t length = start(index + 1) - start(index);
        if (length <= FileBlocks::MaxLineLength)
            return false;
        char end[2] = {};
        m_file->readAt(start(index) + length - 2, end, 2);
        if (end[1] == '\n')
            length -= end[0] == '\r' ? 2 : 1;
        else if (end[1] == '\r')
            --length;
        return length > FileBlocks::MaxLineLength;
    };
    std::size_t index = 0;
    // Each line the block reader skips is read alone through line(), so it keeps its place and is
    // cut like the others.
    const auto showPassedOver = [&] {
        for (; index < count() && passedOver(index); ++index)
            visit(line(index));
    };
    FileBlocks blocks(std::make_unique<LentReader>(*m_file));
    // Before each line the reader hands out, any skipped lines at the current index are shown
    // first.
    tav::forEachLine(blocks, [&](std::string_view text) {
        showPassedOver();
        // Past the last indexed line nothing more is visited.
        if (index >= count())
            return false;
        visit(text.substr(0, MaxLineShown));
        ++index;
        return true;
    });
    // Skipped lines at the end of the file come after the reader's last line.
    showPassedOver();
}

// Each line, the last included, gets CR LF: lines "a" and "b" give "a\r\nb\r\n"; no lines give an
// empty text.
std::string ReportLines::text() const
{
    std::string all;
    forEachLine([&all](std::string_view line) {
        all += line;
        all += "\r\n";
    });
    return all;
}

} // namespace tav
