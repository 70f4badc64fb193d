/*
 * Implements the folder-backed history store and the messages that all stores share. Each public
 * call of FolderHistoryStore first runs checkFolder, which pins the folder's stamp in m_opened and
 * keeps any refusal in m_refused for notStored. Reads and appends then finish an erasure left in
 * the journal, and m_finishedCutShort records that this has been done. Finished journals and
 * removed leftovers add sentences to m_notice, which takeNotice hands out and clears.
 */
#include "platform/HistoryStore.h"

#include "codec/RecordCodec.h"
#include "platform/Files.h"
#include "platform/HistoryFolder.h"

namespace tav {

std::string fileNotStored(const std::string& file, const Result& result)
{
    // A permission is no full disk: the one who can grant it is named instead.
    const bool permission = result.error().find("Permission denied") != std::string::npos;
    return "The file " + file + " could not be written (" + result.error() + ").  Nothing was stored.  "
        + (permission ? "Please ask whoever manages the folder for access and try again."
                      : "Please check the disk and try again.");
}

std::string HistoryStore::notStored(History history, const Result& result) const
{
    return fileNotStored(name(history), result);
}

std::unique_ptr<HistoryStore> openHistoryWith(
    const HistoryOpener& opener, Files& files, const std::string& setting)
{
    // Without an opener, every setting is taken as a folder path.
    return opener ? opener(files, setting) : std::make_unique<FolderHistoryStore>(files, setting);
}

FolderHistoryStore::FolderHistoryStore(Files& files, std::string folder)
    : m_files(files)
    , m_folder(std::move(folder))
{
    // Trailing slashes are dropped but a lone "/" is kept: "data//" becomes "data", and "/" stays
    // "/".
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
    // The root folder gets no extra slash, so "/" gives "/History"; "" and "." give the bare file
    // name.
    return m_folder + (m_folder == "/" ? "" : "/") + file;
}

std::string historyNamed(const HistoryStore& store, History history)
{
    const std::string name = store.name(history);
    // A name that already starts with "the " is only capitalised; a file path gets "The history "
    // in front, so "data/History" gives "The history data/History".
    return name.starts_with("the ") ? "The " + name.substr(4) : "The history " + name;
}

std::string readFailure(const HistoryStore& store, History history, const LineBlocks& lines)
{
    std::string error = lines.error();
    if (error.empty())
        error = historyNamed(store, history) + " could not be read to its end.";
    return error;
}

Result FolderHistoryStore::checkFolder()
{
    // The refusal text is kept so that notStored can tell it apart from a write failure by
    // comparing the error texts.
    Result checked = checkHistoryFolder(m_files, m_folder, &m_opened);
    if (!checked)
        m_refused = checked.error();
    return checked;
}

std::string FolderHistoryStore::notStored(History history, const Result& result) const
{
    if (!m_refused.empty() && result.error() == m_refused)
        return m_refused + "  Nothing was stored.";
    return HistoryStore::notStored(history, result);
}

std::unique_ptr<LineBlocks> FolderHistoryStore::lines(History history)
{
    // A folder that is not there, or an empty one where the history should
    // be (a network drive not mounted), holds no "nothing yet": it cannot be
    // read.
    if (Result checked = checkFolder(); !checked)
        return std::make_unique<FailedBlocks>(checked.error());
    if (Result finished = finishCutShort(); !finished)
        return std::make_unique<FailedBlocks>(finished.error());
    const std::string file = path(history);
    // At most two opens: a failed open whose path then checks as readable loops once more, and a
    // second such miss falls through to the plain failure below.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (auto blocks = FileBlocks::open(m_files, file))
            return blocks;
        const std::optional<std::string> why = m_files.whyNotReadable(file);
        // An empty reason means there is no file: the history holds nothing yet, which lines()
        // reports as nullptr.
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
    return appendBytes(history, line);
}

Result FolderHistoryStore::appendBatch(History history, const std::vector<std::string>& lines)
{
    if (lines.empty())
        return Result::success();
    std::size_t size = 0;
    for (const std::string& line : lines)
        size += line.size();
    // The lines go out as one buffer, so appendBytes stores them with a single call.
    std::string bytes;
    bytes.reserve(size);
    for (const std::string& line : lines)
        bytes += line;
    return appendBytes(history, bytes);
}

Result FolderHistoryStore::appendBytes(History history, const std::string& bytes)
{
    if (Result checked = checkFolder(); !checked)
        return checked;
    // A folder kept by an earlier version gets its mark with its next
    // record; one that cannot take it (a folder this account may only write
    // the histories of) is used as it is.
    if (!m_marked && !isWorkingFolder(m_folder)) {
        bool existed = false;
        // A failed mark is ignored here; m_marked stays false, so the next append tries again.
        m_marked = markHistoryFolder(m_files, m_folder, existed).ok();
    }
    // The journal is looked for under the file's lock: an erasure cut short
    // is finished before the bytes go in, or they would go to a file it then
    // replaces.
    std::vector<std::string> finished;
    const Result appended
        = m_files.appendAfterJournal(path(history), bytes, pathOf(ErasureJournalFile), finished);
    noteFinished(finished);
    // A successful append has already looked for the journal under the lock, so later calls need
    // not look for it again.
    m_finishedCutShort = m_finishedCutShort || appended.ok();
    return appended;
}

Result FolderHistoryStore::erase(const Erasure& erasure, ErasedCounts& removed)
{
    // Zeroed first, so that a refusal of the folder reports nothing removed.
    removed = {};
    if (Result checked = checkFolder(); !checked)
        return checked;
    RewriteOutcome outcome;
    const RewriteJournal journal {
        pathOf(ErasureJournalFile), pathOf(ErasureLogFile), [&](const std::vector<std::size_t>& counts) {
            return erasureLogLine(erasure, {counts.at(0), counts.at(1)});
        }};
    // The filter keeps each line the erasure does not pick. The file index follows the order of
    // the paths, which is the order of BothHistories, and the log line's counts come in that same
    // order.
    const Result rewritten = m_files.rewrite(
        {path(History::Primary), path(History::Expanded)},
        [&](std::size_t file, std::string_view line) { return !erasure.picks(BothHistories[file], line); },
        journal, outcome);
    noteFinished(outcome.finished);
    noteLeftovers(outcome.leftovers);
    removed = {outcome.removed.at(0), outcome.removed.at(1)};
    // A failed rewrite leaves the flag false, so the next call runs finishRewrite on the journal.
    m_finishedCutShort = rewritten.ok();
    if (!rewritten && outcome.unfinished)
        return Result::failure("The erasure was cut short (" + rewritten.error()
            + "); it is recorded, and will be finished the next time the history is opened.");
    return rewritten;
}

Result FolderHistoryStore::finishCutShort()
{
    if (m_finishedCutShort)
        return Result::success();
    std::vector<std::string> finished;
    const Result done = m_files.finishRewrite(pathOf(ErasureJournalFile), finished);
    noteFinished(finished);
    if (!done)
        return Result::failure("An erasure that was cut short could not be finished: " + done.error());
    m_finishedCutShort = true;
    return Result::success();
}

void FolderHistoryStore::noteFinished(const std::vector<std::string>& logLines)
{
    for (const std::string& line : logLines) {
        // The log line's first field is the erasure's time. A line starting with "2026-12-13
        // 15:40:02" gives "An erasure that was cut short on 2026-12-13 15:40:02 was finished.";
        // without a time, the "on" part is left out.
        const std::optional<std::string> at = RecordReader(line).text();
        m_notice += std::string(m_notice.empty() ? "" : " ") + "An erasure that was cut short"
            + (at && !at->empty() ? " on " + *at : "") + " was finished.";
    }
}

void FolderHistoryStore::noteLeftovers(std::size_t copies)
{
    if (copies == 0)
        return;
    // Each sentence is joined to earlier ones by a space, and a count of 1 takes the singular
    // wording.
    m_notice += std::string(m_notice.empty() ? "" : " ") + "Removed " + std::to_string(copies)
        + (copies == 1 ? " leftover copy of the history from an erasure that was cut short."
                       : " leftover copies of the history from erasures that were cut short.");
}

} // namespace tav
