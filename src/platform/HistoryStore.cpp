#include "platform/HistoryStore.h"

#include "platform/Files.h"

namespace tav {

FolderHistoryStore::FolderHistoryStore(Files& files, std::string folder)
    : m_files(files)
    , m_folder(std::move(folder))
{
    while (m_folder.size() > 1 && m_folder.back() == '/')
        m_folder.pop_back();
}

std::string FolderHistoryStore::path(History history) const
{
    if (m_folder.empty() || m_folder == ".")
        return historyFileName(history);
    return m_folder + (m_folder == "/" ? "" : "/") + historyFileName(history);
}

std::unique_ptr<LineBlocks> FolderHistoryStore::lines(History history)
{
    return FileBlocks::open(m_files, path(history));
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

} // namespace tav
