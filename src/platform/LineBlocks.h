#pragma once

#include "codec/RecordCodec.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tav {

class FileReader;
class Files;

// Text handed out a run of whole lines at a time, so that a scan can search
// a whole run at once and still see every line whole.
class LineBlocks {
public:
    virtual ~LineBlocks() = default;
    // The next run of whole lines, each with its line end, except the last
    // line of the data when it has none. Empty at the end of the data (and
    // after a read error). A run stays valid until the next call.
    virtual std::string_view next() = 0;
    // Lines left out for being longer than any line of ours can be (damage).
    virtual std::size_t overlongLines() const { return 0; }
    // Whether reading stopped early on an error.
    virtual bool failed() const { return false; }
    // Why, once failed(): a sentence naming what could not be read. Empty
    // when the reader has nothing to add to failed().
    virtual std::string error() const { return {}; }
};

// Data that could not be opened at all: no lines, failed from the start.
class FailedBlocks : public LineBlocks {
public:
    explicit FailedBlocks(std::string error)
        : m_error(std::move(error))
    {
    }
    std::string_view next() override { return {}; }
    bool failed() const override { return true; }
    std::string error() const override { return m_error; }

private:
    std::string m_error;
};

// Text already in memory: one run.
class TextBlocks : public LineBlocks {
public:
    explicit TextBlocks(std::string_view text)
        : m_text(text)
    {
    }
    std::string_view next() override { return std::exchange(m_text, {}); }

private:
    std::string_view m_text;
};

// A file read a block at a time: it holds a block or two, never the file, and
// a line split between two blocks is joined. A line longer than a block grows
// the buffer; a line of up to MaxLineLength characters (its line end not
// counted) is handed out, a longer one (no record is) is passed over without
// being held, and counted, whatever the block size.
class FileBlocks : public LineBlocks {
public:
    static constexpr std::size_t DefaultBlockSize = std::size_t {1} << 18;
    static constexpr std::size_t MaxLineLength = std::size_t {1} << 20;

    // A block size above MaxLineLength reads MaxLineLength at a time.
    explicit FileBlocks(std::unique_ptr<FileReader> file, std::size_t blockSize = DefaultBlockSize);
    ~FileBlocks() override;
    // nullptr when the file cannot be opened.
    static std::unique_ptr<FileBlocks> open(
        Files& files, const std::string& path, std::size_t blockSize = DefaultBlockSize);

    std::string_view next() override;
    std::size_t overlongLines() const override { return m_overlong; }
    bool failed() const override { return m_failed; }

private:
    // Adds a block of the file after the bytes held: false at its end or on an error.
    bool fill();
    // Drops bytes up to the next line end (the rest of an overlong line).
    void skipRestOfLine();
    // Whether the first line held is longer than MaxLineLength, from the
    // bytes held so far (the first line end among them at firstEnd, if any).
    bool firstLineOverlong(const char* firstEnd) const;

    std::unique_ptr<FileReader> m_file;
    std::size_t m_blockSize;
    unsigned long long m_offset = 0;
    std::unique_ptr<char[]> m_data;
    std::size_t m_capacity = 0;
    // Bytes held; the first m_handedOut of them went out with the last run.
    std::size_t m_size = 0;
    std::size_t m_handedOut = 0;
    bool m_atEnd = false;
    bool m_failed = false;
    std::size_t m_overlong = 0;
};

// The first line of run, from the line start `from` on, that holds needle,
// without its line end; nullopt when no line does. `from` moves past the line.
// The run is searched as a whole, so lines without needle cost next to nothing.
std::optional<std::string_view> nextLineHolding(
    std::string_view run, std::string_view needle, std::size_t& from);

// Calls visit with each line of the data, without its line end, until visit
// returns false.
template <class Visit> void forEachLine(LineBlocks& blocks, Visit visit)
{
    for (std::string_view run = blocks.next(); !run.empty(); run = blocks.next()) {
        while (!run.empty()) {
            const std::size_t end = run.find('\n');
            std::string_view line = run.substr(0, end);
            run.remove_prefix(end == std::string_view::npos ? run.size() : end + 1);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            if (!visit(line))
                return;
        }
    }
}

// The same for the lines that hold needle: one search over each run passes
// over the others.
template <class Visit> void forEachLineHolding(LineBlocks& blocks, std::string_view needle, Visit visit)
{
    for (std::string_view run = blocks.next(); !run.empty(); run = blocks.next()) {
        std::size_t from = 0;
        while (auto line = nextLineHolding(run, needle, from))
            if (!visit(*line))
                return;
    }
}

// Decodes each line of a history as a Record (one record a line) and calls
// visit with each; blank lines are passed over. Returns how many lines were
// damaged: lines that do not decode, and lines too long to be a record.
template <class Record, class Visit> std::size_t forEachRecordLine(LineBlocks& history, Visit visit)
{
    std::size_t skipped = 0;
    forEachLine(history, [&](std::string_view line) {
        if (RecordReader(line).atEnd())
            return true;
        if (auto record = Record::decode(line))
            visit(*record);
        else
            ++skipped;
        return true;
    });
    return skipped + history.overlongLines();
}

} // namespace tav
