/*
 * Decides whether a folder may hold the histories, and puts the mark file into one.
 * checkHistoryFolder refuses a path that is missing or is not a folder. It also refuses a folder
 * whose device and inode differ from those recorded at the first check, and one that holds neither
 * the mark nor either history file. markHistoryFolder makes the folder when it is not there, then
 * creates the mark in it.
 */
#include "platform/HistoryFolder.h"

#include "platform/HistoryStore.h"

namespace tav {

bool isWorkingFolder(const std::string& folder)
{
    return folder.empty() || folder == "." || folder == "./";
}

std::string historyMarkPath(const std::string& folder)
{
    if (isWorkingFolder(folder))
        return HistoryMarkFile;
    // A trailing slash is not doubled: "data" and "data/" both give "data/Tavolin.history".
    return folder + (folder.ends_with('/') ? "" : "/") + HistoryMarkFile;
}

namespace {

    // Whether anything stands at path, readable or not.
    bool standsThere(Files& files, const std::string& path)
    {
        const std::optional<std::string> why = files.whyNotReadable(path);
        // whyNotReadable gives no reason for a readable path and an empty reason for a missing
        // one, so only an empty reason counts as nothing there.
        return !why || !why->empty();
    }

    std::string inFolder(const std::string& folder, const char* file)
    {
        return folder + (folder.ends_with('/') ? "" : "/") + file;
    }

} // namespace

Result checkHistoryFolder(Files& files, const std::string& folder, std::optional<FileStamp>* opened)
{
    if (isWorkingFolder(folder))
        return Result::success();
    const std::optional<FileStamp> found = files.folderStamp(folder);
    if (!found) {
        // A readable path has no reason and becomes "x", so it is reported as not a folder; only
        // an empty reason means the folder is missing.
        const bool missing = files.whyNotReadable(folder).value_or("x").empty();
        return Result::failure(missing
                ? "The history folder " + folder + " cannot be found (is the drive it is on connected?)."
                : "The history folder " + folder + " is not a folder.");
    }
    if (opened && *opened && (found->device != (*opened)->device || found->inode != (*opened)->inode))
        return Result::failure("The history folder " + folder
            + " is no longer the folder this run opened (was the drive it is on unmounted or changed?).");
    if (!standsThere(files, historyMarkPath(folder)) && !standsThere(files, inFolder(folder, HistoryFile))
        && !standsThere(files, inFolder(folder, ExpandedHistoryFile)))
        return Result::failure("The folder " + folder
            + " is not a history folder (is the drive mounted?).  It holds no history and no "
            + HistoryMarkFile + " mark; to start a new history there, run \"tavolin history init " + folder
            + "\".");
    // Only the first successful check records the stamp; every later check compares against it.
    if (opened && !*opened)
        *opened = found;
    return Result::success();
}

Result markHistoryFolder(Files& files, const std::string& folder, bool& existed)
{
    existed = false;
    if (!isWorkingFolder(folder) && !files.folderStamp(folder))
        if (Result made = files.makeFolder(folder); !made)
            return made;
    const Result marked = files.createNew(historyMarkPath(folder),
        "This folder holds Tavolin's histories.  Keep this file here: without it, and without the "
        "histories, Tavolin takes the folder for a drive that is not mounted.\r\n",
        existed);
    // A mark that was already there counts as success, whatever createNew returned.
    if (existed)
        return Result::success();
    return marked;
}

} // namespace tav
