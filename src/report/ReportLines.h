#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tav {

class FileReader;

// The lines of a text file, read on demand: indexed once, then each line read
// from the file when it is wanted, so a report of millions of lines costs a
// few bytes a line in memory. The open file keeps the lines readable after
// its name is deleted.
class ReportLines {
public:
    ReportLines();
    // Indexes the file's lines, reading it a block of blockSize at a time.
    explicit ReportLines(std::unique_ptr<FileReader> file, std::size_t blockSize = std::size_t {1} << 18);
    ReportLines(ReportLines&&) noexcept;
    ReportLines& operator=(ReportLines&&) noexcept;
    ~ReportLines();

    // CR LF or LF ends a line; a last line without an end counts, an empty tail does not.
    std::size_t count() const { return m_starts.empty() ? 0 : m_starts.size() - 1; }
    // Line index (from 0) without its line end, cut after MaxLineShown
    // characters; empty when it cannot be read.
    std::string line(std::size_t index) const;
    static constexpr std::size_t MaxLineShown = std::size_t {1} << 16;
    // Calls visit with every line in order, as line() gives it, reading the
    // file a block at a time: for showing them all, where a read a line would
    // cost a system call a line.
    void forEachLine(const std::function<void(std::string_view)>& visit) const;
    // The length of the longest line, line end left out.
    std::size_t longest() const { return m_longest; }
    // Every line followed by CR LF, as one text (what a text box holding the
    // report would hold): for small reports and tests.
    std::string text() const;

private:
    std::uint64_t start(std::size_t index) const;

    std::unique_ptr<FileReader> m_file;
    // Where each line starts, and past the last one where the data end: 32
    // bits from a base kept for every 2^16 lines (a deque grows without
    // copying what it holds).
    std::deque<std::uint32_t> m_starts;
    std::deque<std::uint64_t> m_bases;
    std::size_t m_longest = 0;
};

} // namespace tav
