#pragma once

// The steps DiskFiles' appends and rewrites share (Files.cpp,
// DiskRewrite.cpp); not for use beyond them.

#include "platform/Files.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace tav::disk {

using SteadyClock = std::chrono::steady_clock;

// A data file of one account.
inline constexpr mode_t DataFileMode = 0600;

// "what path: reason", the reason errno's, worded for an office.
Result errnoFailure(const std::string& what, const std::string& path);
// Writes all bytes, resuming after short writes.
bool writeAll(FileCalls& calls, int fd, const std::string& bytes);

std::string folderOf(const std::string& path);
std::string nameOf(const std::string& path);
std::string inFolder(const std::string& folder, std::string_view name);
// Flushes the folder's entries (a rename, a removal) to disk.
void syncFolderOf(const std::string& path);
// Whether anything stands at path, a link to nothing too.
bool exists(const std::string& path);
// The whole file into text: 0, or the error number.
int readWhole(const std::string& path, std::string& text);
// The file a path stands for, links followed; nullopt, with errno, when
// there is none (ENOENT) or it cannot be found out.
std::optional<std::string> realFile(const std::string& path);

// Gives a file just made the access the data files of its folder have.
// A group-writable folder is shared by the accounts of its group: the file
// takes that group (a setgid folder gives it already) and group read and
// write, so that each of them may read and append it. Any other folder is
// one account's: the file stays private. Never world access.
void shareAsFolder(int fd, const std::string& path);
// Opens path for reading and appending; with create, a missing file is
// made, shared as its folder's data files are. -1 with errno.
int openForAppend(const std::string& path, bool create);

// How openLocked says that another program held the lock all the while.
inline constexpr const char* HeldElsewhere = "held";
// Opens path and takes the write lock on the whole file, waiting for it
// until the deadline. A rewrite may have put a new file in its place while
// we waited: then the lock is on a file nobody reads any more, and the one
// now at path is opened and locked instead. -1, with errno and `failed`
// saying which step (HeldElsewhere: the wait was over), when it cannot be
// had (ENOENT: no file, without create).
int openLocked(const std::string& path, bool create, struct stat& info, const char*& failed,
    SteadyClock::time_point deadline);
// Why openLocked failed, for a file of which nothing was `done`.
Result lockFailure(
    const char* failed, const std::string& path, std::chrono::milliseconds wait, const char* done);

// Write locks held until this goes.
struct HeldFiles {
    std::vector<int> fds;
    HeldFiles() = default;
    HeldFiles(const HeldFiles&) = delete;
    HeldFiles& operator=(const HeldFiles&) = delete;
    ~HeldFiles()
    {
        for (int fd : fds)
            ::close(fd);
    }
};

} // namespace tav::disk
