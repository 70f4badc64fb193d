#include "platform/HistoryStore.h"

#include "platform/Files.h"
#include "platform/RecordCodec.h"

namespace tav {

FolderHistoryStore::FolderHistoryStore(Files& files, std::string folder)
    : m_files(files)
    , m_folder(std::move(folder))
{
    while (m_folder.size() > 1 && m_folder.back() == '/')
        m_folder.pop_back();
}

std::string erasureLogLine(const Erasure& erasure, const ErasedCounts& removed)
{
    return RecordLine()
        .text(erasure.at)
        .text(erasure.asked)
        .number(static_cast<long>(removed.primary))
        .number(static_cast<long>(removed.expanded))
        .finish();
}

std::string FolderHistoryStore::path(History history) const
{
    return pathOf(historyFileName(history));
}

std::string FolderHistoryStore::pathOf(const std::string& file) const
{
    if (m_folder.empty() || m_folder == ".")
        return file;
    return m_folder + (m_folder == "/" ? "" : "/") + file;
}

std::string readFailure(const HistoryStore& store, History history, const LineBlocks& lines)
{
    std::string error = lines.error();
    if (error.empty())
        error = "The history " + store.name(history) + " could not be read to its end.";
    return error;
}

std::unique_ptr<LineBlocks> FolderHistoryStore::lines(History history)
{
    // A folder that is not there (a network drive not mounted) holds no
    // "nothing yet": it cannot be read.
    if (!m_folder.empty() && !m_files.isFolder(m_folder)) {
        const bool missing = m_files.whyNotReadable(m_folder).value_or("x").empty();
        return std::make_unique<FailedBlocks>(missing
                ? "The history folder " + m_folder + " cannot be found (is the drive it is on connected?)."
                : "The history folder " + m_folder + " is not a folder.");
    }
    const std::string file = path(history);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (auto blocks = FileBlocks::open(m_files, file))
            return blocks;
        const std::optional<std::string> why = m_files.whyNotReadable(file);
        if (why && why->empty())
            return nullptr;
        if (why)
            return std::make_unique<FailedBlocks>("The history " + file + " cannot be read: " + *why + ".");
        // Readable now: it was put in place as we looked (an erasure's rename).
    }
    return std::make_unique<FailedBlocks>("The history " + file + " cannot be read.");
}

Result FolderHistoryStore::append(History history, const std::string& line)
{
    return m_files.appendDurably(path(history), line);
}

Result FolderHistoryStore::appendBatch(History history, const std::vector<std::string>& lines)
{
    if (lines.empty())
        return Result::success();
    std::size_t size = 0;
    for (const std::string& line : lines)
        size += line.size();
    std::string bytes;
    bytes.reserve(size);
    for (const std::string& line : lines)
        bytes += line;
    return m_files.appendDurably(path(history), bytes);
}

Result FolderHistoryStore::erase(const Erasure& erasure, ErasedCounts& removed)
{
    std::vector<std::size_t> counts;
    const Result rewritten = m_files.rewrite(
        {path(History::Primary), path(History::Expanded)},
        [&](std::size_t file, std::string_view line) { return !erasure.picks(BothHistories[file], line); },
        counts);
    removed = {counts.at(0), counts.at(1)};
    if (!rewritten.ok())
        return rewritten;
    const Result logged = m_files.appendDurably(pathOf(ErasureLogFile), erasureLogLine(erasure, removed));
    if (!logged.ok())
        return Result::failure(
            "The records were removed, but the erasure log could not be written: " + logged.error());
    return Result::success();
}

} // namespace tav
