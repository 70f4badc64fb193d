/*
 * Shared low-level steps for appending to and rewriting data files: path splitting, whole-file
 * reads, errno wording, giving new files their folder's group and mode, and taking a whole-file
 * write lock that waits until a deadline. openLocked joins openForAppend and lockBefore, and
 * checks that the locked file is still the one at the path. lockFailure turns the `failed` step it
 * reports into a message, recognising HeldElsewhere by pointer identity.
 */
#include "platform/DiskSteps.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <thread>

namespace tav::disk {
namespace {

    // A data file of a folder that several accounts of its group write.
    constexpr mode_t SharedFileMode = 0660;

    // True when the effective group or any supplementary group of the process is the given one;
    // getgroups(0, nullptr) first asks only for the count.
    bool inGroup(gid_t group)
    {
        if (::getegid() == group)
            return true;
        const int count = ::getgroups(0, nullptr);
        if (count <= 0)
            return false;
        std::vector<gid_t> groups(static_cast<std::size_t>(count));
        const int got = ::getgroups(count, groups.data());
        // Only the first `got` entries are searched, since the list may have shrunk between the
        // two calls.
        return got > 0 && std::find(groups.begin(), groups.begin() + got, group) != groups.begin() + got;
    }

    // Takes the write lock on the whole file, trying again while another
    // program holds it, until the deadline: 0, or -1 with errno (held set
    // when the deadline came).
    int lockBefore(int fd, SteadyClock::time_point deadline, bool& held)
    {
        struct flock lock { };
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        held = false;
        // Short pauses first: most holders let go within a write and an fsync.
        std::chrono::milliseconds pause {1};
        // Pauses grow 1, 2, 4, 8, 16, then stay at 32 ms. Each sleep is cut to the time left, so
        // the wait never runs past the deadline.
        for (;;) {
            if (::fcntl(fd, F_SETLK, &lock) == 0)
                return 0;
            if (errno == EINTR)
                continue;
            // Any error other than "held by another" is reported at once, without waiting.
            if (errno != EACCES && errno != EAGAIN)
                return -1;
            const SteadyClock::time_point now = SteadyClock::now();
            if (now >= deadline) {
                held = true;
                return -1;
            }
            std::this_thread::sleep_for(std::min<SteadyClock::duration>(pause, deadline - now));
            pause = std::min(pause * 2, std::chrono::milliseconds(32));
        }
    }

    std::string secondsText(std::chrono::milliseconds wait)
    {
        // %g drops trailing zeros: 1500 ms gives "1.5 seconds" and 30000 ms gives "30 seconds";
        // exactly 1000 takes the singular.
        if (wait.count() == 1000)
            return "1 second";
        char text[32];
        std::snprintf(text, sizeof text, "%g seconds", static_cast<double>(wait.count()) / 1000);
        return text;
    }

} // namespace

Result errnoFailure(const std::string& what, const std::string& path)
{
    // errno is saved before anything else, since building strings may change it; an empty reason
    // (ENOENT) falls back to strerror.
    const int error = errno;
    const std::string reason = systemReason(error);
    return Result::failure(what + " " + path + ": " + (reason.empty() ? std::strerror(error) : reason));
}

bool writeAll(FileCalls& calls, int fd, const std::string& bytes)
{
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        long n = calls.write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A short write moves past the bytes accepted and loops for the rest.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    // "a/b" gives "a", "/b" gives "/", and "b" gives ".".
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string inFolder(const std::string& folder, std::string_view name)
{
    // The root is special-cased so that "/" and "x" give "/x", not "//x".
    return (folder == "/" ? "" : folder) + "/" + std::string(name);
}

void syncFolderOf(const std::string& path)
{
    // Best effort: an open or fsync failure is ignored.
    const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

bool exists(const std::string& path)
{
    struct stat info { };
    // lstat does not follow a final link, so a link to nothing counts as existing.
    return ::lstat(path.c_str(), &info) == 0;
}

int readWhole(const std::string& path, std::string& text)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // text is cleared only once the file opened; on a failed open it keeps what it held.
    text.clear();
    char buffer[1 << 14];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // End of file returns 0; a read error returns its errno, taken before close can change
            // it.
            const int error = n < 0 ? errno : 0;
            ::close(fd);
            return error;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

std::optional<std::string> realFile(const std::string& path)
{
    // With a null buffer realpath allocates the result, which is freed once copied.
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return std::nullopt;
    std::string resolved(real);
    std::free(real);
    return resolved;
}

void shareAsFolder(int fd, const std::string& path)
{
    struct stat folder { };
    struct stat file { };
    if (::stat(folderOf(path).c_str(), &folder) != 0 || ::fstat(fd, &file) != 0)
        return;
    mode_t mode = DataFileMode;
    if (folder.st_mode & S_IWGRP) {
        // The group is changed only where the process may change it (root, or a member of the
        // folder's group); a failed fchown leaves the file private.
        if (file.st_gid != folder.st_gid && (::geteuid() == 0 || inGroup(folder.st_gid))
            && ::fchown(fd, static_cast<uid_t>(-1), folder.st_gid) == 0)
            file.st_gid = folder.st_gid;
        // 0660 is given only if the file really carries the folder's group; otherwise the file
        // stays 0600.
        if (file.st_gid == folder.st_gid)
            mode = SharedFileMode;
    }
    (void)::fchmod(fd, mode);
}

int openForAppend(const std::string& path, bool create)
{
    constexpr int Flags = O_RDWR | O_APPEND | O_CLOEXEC;
    for (int attempt = 0;; ++attempt) {
        int fd = ::open(path.c_str(), Flags);
        // Only a missing file, with create, goes on to creation.
        if (fd >= 0 || errno != ENOENT || !create)
            return fd;
        // A link that names no file yet: the file is made where it points.
        if (attempt == 2)
            return ::open(path.c_str(), Flags | O_CREAT, DataFileMode);
        // EEXIST here means something appeared at the name (another program's file, or a link to
        // nothing), so the loop tries the plain open again.
        fd = ::open(path.c_str(), Flags | O_CREAT | O_EXCL, DataFileMode);
        if (fd >= 0) {
            shareAsFolder(fd, path);
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
}

int openLocked(const std::string& path, bool create, struct stat& info, const char*& failed,
    SteadyClock::time_point deadline)
{
    for (;;) {
        failed = "Cannot open";
        const int fd = openForAppend(path, create);
        if (fd < 0)
            return -1;
        // A write lock on the whole file; a lock (unlike the folder lock)
        // reaches across a network file system, so programs sharing one
        // history wait for each other. Closing lets go.
        bool held = false;
        const int locked = lockBefore(fd, deadline, held);
        struct stat atPath { };
        if (locked != 0 || ::fstat(fd, &info) != 0) {
            // `failed` is set to the constant HeldElsewhere itself, so lockFailure can compare it
            // by address.
            failed = held ? HeldElsewhere : locked != 0 ? "Cannot lock" : "Cannot open";
            const int error = errno;
            ::close(fd);
            // close may change errno; the lock or fstat error is put back for the caller.
            errno = error;
            return -1;
        }
        // A matching device and inode mean the locked file is still the one at path. Otherwise,
        // including when path is gone, the loop opens the name again, and without create a
        // vanished file ends in -1 with ENOENT.
        if (::stat(path.c_str(), &atPath) == 0 && atPath.st_dev == info.st_dev
            && atPath.st_ino == info.st_ino)
            return fd;
        ::close(fd);
    }
}

Result lockFailure(
    const char* failed, const std::string& path, std::chrono::milliseconds wait, const char* done)
{
    // A pointer comparison: only the HeldElsewhere constant set by openLocked matches.
    if (failed == HeldElsewhere)
        return Result::failure("Another seat holds the history " + path + " and has not let go of it for "
            + secondsText(wait) + "; nothing was " + done + ".");
    return errnoFailure(failed, path);
}

} // namespace tav::disk
