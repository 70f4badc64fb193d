#include "platform/LineBlocks.h"

#include "platform/Files.h"

#include <algorithm>
#include <cstring>

namespace tav {

FileBlocks::FileBlocks(std::unique_ptr<FileReader> file, std::size_t blockSize)
    : m_file(std::move(file))
    , m_blockSize(std::clamp<std::size_t>(blockSize, 1, MaxLineLength))
{
}

FileBlocks::~FileBlocks() = default;

std::unique_ptr<FileBlocks> FileBlocks::open(Files& files, const std::string& path, std::size_t blockSize)
{
    auto file = files.openReader(path);
    if (!file)
        return nullptr;
    return std::make_unique<FileBlocks>(std::move(file), blockSize);
}

bool FileBlocks::fill()
{
    if (m_atEnd)
        return false;
    if (m_capacity - m_size < m_blockSize) {
        const std::size_t capacity = std::max(2 * m_capacity, m_size + m_blockSize);
        auto data = std::make_unique_for_overwrite<char[]>(capacity);
        if (m_size > 0)
            std::memcpy(data.get(), m_data.get(), m_size);
        m_data = std::move(data);
        m_capacity = capacity;
    }
    const long long n = m_file->readAt(m_offset, m_data.get() + m_size, m_blockSize);
    if (n <= 0) {
        m_atEnd = true;
        m_failed = n < 0;
        return false;
    }
    m_offset += static_cast<unsigned long long>(n);
    m_size += static_cast<std::size_t>(n);
    return true;
}

void FileBlocks::skipRestOfLine()
{
    ++m_overlong;
    for (;;) {
        m_size = 0;
        if (!fill())
            return;
        if (const void* end = std::memchr(m_data.get(), '\n', m_size)) {
            const std::size_t after
                = static_cast<std::size_t>(static_cast<const char*>(end) - m_data.get()) + 1;
            std::memmove(m_data.get(), m_data.get() + after, m_size - after);
            m_size -= after;
            return;
        }
    }
}

bool FileBlocks::firstLineOverlong(const char* firstEnd) const
{
    const char* data = m_data.get();
    std::size_t length = firstEnd ? static_cast<std::size_t>(firstEnd - data) : m_size;
    // A CR at the end may be the first half of the line end (and is, before a LF).
    if (length > 0 && data[length - 1] == '\r')
        --length;
    return length > MaxLineLength;
}

std::string_view FileBlocks::next()
{
    // What the last run handed out goes; a line not yet whole moves to the front.
    if (m_handedOut > 0) {
        std::memmove(m_data.get(), m_data.get() + m_handedOut, m_size - m_handedOut);
        m_size -= m_handedOut;
        m_handedOut = 0;
    }
    for (;;) {
        // Bytes are added only while no line end is held, so only the first
        // line can span blocks; every line after it lies within one block,
        // which is never longer than MaxLineLength.
        const auto* firstEnd
            = m_size > 0 ? static_cast<const char*>(std::memchr(m_data.get(), '\n', m_size)) : nullptr;
        if (firstLineOverlong(firstEnd)) {
            if (!firstEnd) {
                skipRestOfLine();
                continue;
            }
            ++m_overlong;
            const std::size_t after = static_cast<std::size_t>(firstEnd - m_data.get()) + 1;
            std::memmove(m_data.get(), m_data.get() + after, m_size - after);
            m_size -= after;
            continue;
        }
        if (firstEnd) {
            const void* lastEnd = ::memrchr(m_data.get(), '\n', m_size);
            m_handedOut = static_cast<std::size_t>(static_cast<const char*>(lastEnd) - m_data.get()) + 1;
            return {m_data.get(), m_handedOut};
        }
        if (!fill()) {
            if (m_failed)
                m_size = 0;
            // The last line of a file without a line end at its close.
            m_handedOut = m_size;
            return {m_data.get(), m_size};
        }
    }
}

std::optional<std::string_view> nextLineHolding(
    std::string_view run, std::string_view needle, std::size_t& from)
{
    if (from >= run.size())
        return std::nullopt;
    const void* hit = ::memmem(run.data() + from, run.size() - from, needle.data(), needle.size());
    if (!hit)
        return std::nullopt;
    const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(hit) - run.data());
    // from is a line start, so the line starts there or after a line end past it.
    const std::size_t start = at == from ? from : run.rfind('\n', at - 1) + 1;
    std::size_t end = run.find('\n', at);
    from = end == std::string_view::npos ? run.size() : end + 1;
    if (end == std::string_view::npos)
        end = run.size();
    std::string_view line = run.substr(start, end - start);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

} // namespace tav
