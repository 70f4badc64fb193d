#include "platform/Files.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace tav {
namespace {

    constexpr mode_t DataFileMode = 0600;
    // A data file of a folder that several accounts of its group write.
    constexpr mode_t SharedFileMode = 0660;

    Result errnoFailure(const std::string& what, const std::string& path)
    {
        const int error = errno;
        const std::string reason = systemReason(error);
        return Result::failure(what + " " + path + ": " + (reason.empty() ? std::strerror(error) : reason));
    }

    FileCalls systemCalls;

} // namespace

std::string systemReason(int error)
{
    switch (error) {
    case ENOENT:
        return {};
    case EACCES:
    case EPERM:
        return std::string(std::strerror(error))
            + ": this account may not use it (a permission, not the disk; whoever manages the folder can "
              "grant it)";
    default:
        return std::strerror(error);
    }
}

namespace {

    // Writes all bytes, resuming after short writes.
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
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        return true;
    }

    // Lines gathered into blocks of about this size, one write each: a long
    // screen report would otherwise take a system call per line.
    constexpr std::size_t AppendBlock = 1 << 16;

    class FdAppender : public LineAppender {
    public:
        FdAppender(FileCalls& calls, int fd, std::string path)
            : m_calls(calls)
            , m_fd(fd)
            , m_path(std::move(path))
        {
            m_buffer.reserve(AppendBlock + 256);
        }
        ~FdAppender() override
        {
            (void)flush();
            m_calls.close(m_fd);
        }

        Result appendLine(const std::string& line) override
        {
            if (!m_error.empty())
                return Result::failure(m_error);
            m_buffer += line;
            m_buffer += "\r\n";
            return m_buffer.size() >= AppendBlock ? flush() : Result::success();
        }

        Result flush() override
        {
            if (m_error.empty() && !writeAll(m_calls, m_fd, m_buffer))
                m_error = errnoFailure("Cannot write", m_path).error();
            m_buffer.clear();
            return m_error.empty() ? Result::success() : Result::failure(m_error);
        }

    private:
        FileCalls& m_calls;
        int m_fd;
        std::string m_path;
        std::string m_buffer;
        // Once a write failed, the file misses lines: every later call says so.
        std::string m_error;
    };

    class FdReader : public FileReader {
    public:
        explicit FdReader(int fd)
            : m_fd(fd)
        {
        }
        ~FdReader() override { ::close(m_fd); }

        long long readAt(unsigned long long offset, char* buffer, std::size_t size) override
        {
            for (;;) {
                const ssize_t n = ::pread(m_fd, buffer, size, static_cast<off_t>(offset));
                if (n >= 0 || errno != EINTR)
                    return n;
            }
        }

    private:
        int m_fd;
    };

} // namespace

void LineFilter::feed(std::string_view block)
{
    for (std::size_t end; (end = block.find('\n')) != std::string_view::npos;) {
        if (m_pending.empty())
            take(block.substr(0, end + 1));
        else {
            m_pending.append(block.substr(0, end + 1));
            take(m_pending);
            m_pending.clear();
        }
        block.remove_prefix(end + 1);
    }
    m_pending.append(block);
}

void LineFilter::finish()
{
    if (!m_pending.empty())
        take(m_pending);
    m_pending.clear();
}

void LineFilter::take(std::string_view line)
{
    std::string_view bare = line;
    if (bare.ends_with('\n'))
        bare.remove_suffix(1);
    if (bare.ends_with('\r'))
        bare.remove_suffix(1);
    if (m_keep(bare))
        m_kept += line;
    else
        ++m_dropped;
}

long FileCalls::write(int fd, const void* data, std::size_t size)
{
    return ::write(fd, data, size);
}

int FileCalls::fsync(int fd)
{
    return ::fsync(fd);
}

int FileCalls::close(int fd)
{
    return ::close(fd);
}

int FileCalls::rename(const char* from, const char* to)
{
    return ::rename(from, to);
}

DiskFiles::DiskFiles()
    : m_calls(systemCalls)
{
}

std::optional<std::string> DiskFiles::read(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string content;
    // Room for the whole file up front: a large file is not copied over and over as it grows.
    struct stat info { };
    if (::fstat(fd, &info) == 0 && info.st_size > 0)
        content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return content;
}

bool DiskFiles::canRead(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A folder named like the file opens too, but is no file to read.
    struct stat info { };
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    return regular;
}

std::optional<FileStamp> DiskFiles::stamp(const std::string& path)
{
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return FileStamp {static_cast<unsigned long long>(info.st_dev),
        static_cast<unsigned long long>(info.st_ino), static_cast<long long>(info.st_size),
        static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
}

std::optional<std::string> DiskFiles::whyNotReadable(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return std::nullopt;
    }
    return systemReason(errno);
}

bool DiskFiles::isFolder(const std::string& path)
{
    struct stat info { };
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

namespace {

    using SteadyClock = std::chrono::steady_clock;

    std::string folderOf(const std::string& path)
    {
        const std::size_t slash = path.rfind('/');
        return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    }

    std::string nameOf(const std::string& path)
    {
        const std::size_t slash = path.rfind('/');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }

    std::string inFolder(const std::string& folder, std::string_view name)
    {
        return (folder == "/" ? "" : folder) + "/" + std::string(name);
    }

    void syncFolderOf(const std::string& path)
    {
        const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            (void)::fsync(fd);
            ::close(fd);
        }
    }

    bool exists(const std::string& path)
    {
        struct stat info { };
        return ::lstat(path.c_str(), &info) == 0;
    }

    // The whole file into text: 0, or the error number.
    int readWhole(const std::string& path, std::string& text)
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return errno;
        text.clear();
        char buffer[1 << 14];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                const int error = n < 0 ? errno : 0;
                ::close(fd);
                return error;
            }
            text.append(buffer, static_cast<std::size_t>(n));
        }
    }

    // The file a path stands for, links followed; nullopt, with errno, when
    // there is none (ENOENT) or it cannot be found out.
    std::optional<std::string> realFile(const std::string& path)
    {
        char* real = ::realpath(path.c_str(), nullptr);
        if (!real)
            return std::nullopt;
        std::string resolved(real);
        std::free(real);
        return resolved;
    }

    bool inGroup(gid_t group)
    {
        if (::getegid() == group)
            return true;
        const int count = ::getgroups(0, nullptr);
        if (count <= 0)
            return false;
        std::vector<gid_t> groups(static_cast<std::size_t>(count));
        const int got = ::getgroups(count, groups.data());
        return got > 0 && std::find(groups.begin(), groups.begin() + got, group) != groups.begin() + got;
    }

    // Gives a file just made the access the data files of its folder have.
    // A group-writable folder is shared by the accounts of its group: the
    // file takes that group (a setgid folder gives it already) and group read
    // and write, so that each of them may read and append it. Any other
    // folder is one account's: the file stays private. Never world access.
    void shareAsFolder(int fd, const std::string& path)
    {
        struct stat folder { };
        struct stat file { };
        if (::stat(folderOf(path).c_str(), &folder) != 0 || ::fstat(fd, &file) != 0)
            return;
        mode_t mode = DataFileMode;
        if (folder.st_mode & S_IWGRP) {
            if (file.st_gid != folder.st_gid && (::geteuid() == 0 || inGroup(folder.st_gid))
                && ::fchown(fd, static_cast<uid_t>(-1), folder.st_gid) == 0)
                file.st_gid = folder.st_gid;
            if (file.st_gid == folder.st_gid)
                mode = SharedFileMode;
        }
        (void)::fchmod(fd, mode);
    }

    // Opens path for reading and appending; with create, a missing file is
    // made, shared as its folder's data files are. -1 with errno.
    int openForAppend(const std::string& path, bool create)
    {
        constexpr int Flags = O_RDWR | O_APPEND | O_CLOEXEC;
        for (int attempt = 0;; ++attempt) {
            int fd = ::open(path.c_str(), Flags);
            if (fd >= 0 || errno != ENOENT || !create)
                return fd;
            // A link that names no file yet: the file is made where it points.
            if (attempt == 2)
                return ::open(path.c_str(), Flags | O_CREAT, DataFileMode);
            fd = ::open(path.c_str(), Flags | O_CREAT | O_EXCL, DataFileMode);
            if (fd >= 0) {
                shareAsFolder(fd, path);
                return fd;
            }
            if (errno != EEXIST)
                return -1;
        }
    }

    // How openLocked says that another program held the lock all the while.
    constexpr const char* HeldElsewhere = "held";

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
        for (;;) {
            if (::fcntl(fd, F_SETLK, &lock) == 0)
                return 0;
            if (errno == EINTR)
                continue;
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

    // Opens path and takes the write lock on the whole file, waiting for it
    // until the deadline. A rewrite may have put a new file in its place
    // while we waited: then the lock is on a file nobody reads any more, and
    // the one now at path is opened and locked instead. -1, with errno and
    // `failed` saying which step (HeldElsewhere: the wait was over), when it
    // cannot be had (ENOENT: no file, without create).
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
                failed = held ? HeldElsewhere : locked != 0 ? "Cannot lock" : "Cannot open";
                const int error = errno;
                ::close(fd);
                errno = error;
                return -1;
            }
            if (::stat(path.c_str(), &atPath) == 0 && atPath.st_dev == info.st_dev
                && atPath.st_ino == info.st_ino)
                return fd;
            ::close(fd);
        }
    }

    std::string secondsText(std::chrono::milliseconds wait)
    {
        if (wait.count() == 1000)
            return "1 second";
        char text[32];
        std::snprintf(text, sizeof text, "%g seconds", static_cast<double>(wait.count()) / 1000);
        return text;
    }

    // Why openLocked failed, for a file of which nothing was `done`.
    Result lockFailure(
        const char* failed, const std::string& path, std::chrono::milliseconds wait, const char* done)
    {
        if (failed == HeldElsewhere)
            return Result::failure("Another seat holds the history " + path + " and has not let go of it for "
                + secondsText(wait) + "; nothing was " + done + ".");
        return errnoFailure(failed, path);
    }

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

} // namespace

Result DiskFiles::appendDurably(const std::string& path, const std::string& bytes)
{
    std::vector<std::string> finished;
    return appendAfterJournal(path, bytes, {}, finished);
}

Result DiskFiles::appendAfterJournal(const std::string& path, const std::string& bytes,
    const std::string& journal, std::vector<std::string>& finished)
{
    struct stat info { };
    int fd = -1;
    for (;;) {
        const char* failed = nullptr;
        fd = openLocked(path, true, info, failed, SteadyClock::now() + m_lockWait);
        if (fd < 0)
            return lockFailure(failed, path, m_lockWait, "stored");
        // A rewrite cut short is about to put another file in this one's
        // place: it is finished first, and the bytes go to the file it leaves.
        if (journal.empty() || !exists(journal))
            break;
        ::close(fd);
        if (Result done = finishRewrite(journal, finished); !done)
            return done;
    }
    const off_t before = info.st_size;
    // A last line without its line end (a file edited by hand or cut short)
    // is ended first, in the same write, so the new record stands on a line
    // of its own.
    char last = '\n';
    if (before > 0 && ::pread(fd, &last, 1, before - 1) != 1)
        last = '\n';
    const std::string lineEnd = last == '\n' ? "" : last == '\r' ? "\n" : "\r\n";
    if (!writeAll(m_calls, fd, lineEnd + bytes) || m_calls.fsync(fd) != 0) {
        Result failure = errnoFailure("Cannot write", path);
        // Take back a partial line, to the length this write started from
        // (still under the lock), so the file ends on a whole record.
        if (::ftruncate(fd, before) == 0)
            (void)m_calls.fsync(fd);
        m_calls.close(fd);
        return failure;
    }
    // The record is on disk once fsync succeeded; a failing close cannot
    // take it back, so it does not turn the append into a failure.
    m_calls.close(fd);
    return Result::success();
}

namespace {

    // One file of a rewrite: the old one (links followed), locked, and the
    // new one beside it, which goes with this object unless it took the old
    // one's place or a journal names it.
    struct Rewritten {
        std::string path;
        struct stat info { };
        int fd = -1;
        std::string temporary;
        int newFd = -1;
        std::size_t dropped = 0;
        bool journaled = false;

        Rewritten() = default;
        Rewritten(const Rewritten&) = delete;
        Rewritten& operator=(const Rewritten&) = delete;
        ~Rewritten()
        {
            if (newFd >= 0)
                ::close(newFd);
            if (!temporary.empty() && !journaled)
                ::unlink(temporary.c_str());
            if (fd >= 0)
                ::close(fd);
        }
    };

    // Passes the lines of fd through the filter, calling drain after each
    // block (it writes out what was kept so far); false on a read error.
    bool filterLines(int fd, LineFilter& filter, const std::function<void()>& drain)
    {
        char buffer[1 << 16];
        off_t offset = 0;
        for (;;) {
            const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return false;
            if (n == 0)
                break;
            offset += n;
            filter.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
            drain();
        }
        filter.finish();
        return true;
    }

    // Gives the new file the owner, group and mode of the one it replaces,
    // so that every account that could use the old one can use it.
    Result takeAccessOf(int fd, const struct stat& old, const std::string& path)
    {
        struct stat made { };
        if (::fchmod(fd, old.st_mode & 07777) != 0 || ::fstat(fd, &made) != 0)
            return errnoFailure("Cannot create a temporary file for", path);
        const bool owner = made.st_uid != old.st_uid;
        const bool group = made.st_gid != old.st_gid;
        if (!owner && !group)
            return Result::success();
        if (::fchown(
                fd, owner ? old.st_uid : static_cast<uid_t>(-1), group ? old.st_gid : static_cast<gid_t>(-1))
            != 0) {
            if (errno != EPERM)
                return errnoFailure("Cannot create a temporary file for", path);
            if (owner)
                return Result::failure(path + " belongs to another account (uid " + std::to_string(old.st_uid)
                    + ") and this account cannot give the new file its owner; nothing was changed.");
            return Result::failure(path + " belongs to a group this account is not in (gid "
                + std::to_string(old.st_gid)
                + ") and this account cannot give the new file its group; nothing was changed.");
        }
        // A new owner or group may have cost the mode a bit.
        (void)::fchmod(fd, old.st_mode & 07777);
        return Result::success();
    }

    // Whether name is base, a dot and six of mkostemp's letters and digits.
    bool temporaryName(std::string_view name, std::string_view base)
    {
        if (name.size() != base.size() + 7 || !name.starts_with(base) || name[base.size()] != '.')
            return false;
        return std::all_of(name.begin() + static_cast<long>(base.size()) + 1, name.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        });
    }

    bool earlier(const struct timespec& a, const struct timespec& b)
    {
        return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
    }

    // Removes the temporaries that rewrites of path cut short left beside it:
    // regular files of its name and mkostemp's ending, made before `started`
    // (a rewrite going on now holds the lock). How many went.
    std::size_t removeTemporariesOf(const std::string& path, const struct timespec& started)
    {
        const std::string folder = folderOf(path);
        const std::string base = nameOf(path);
        std::vector<std::string> found;
        if (DIR* dir = ::opendir(folder.c_str())) {
            while (const dirent* entry = ::readdir(dir))
                if (temporaryName(entry->d_name, base))
                    found.push_back(inFolder(folder, entry->d_name));
            ::closedir(dir);
        }
        std::size_t removed = 0;
        for (const std::string& file : found) {
            struct stat info { };
            if (::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && earlier(info.st_mtim, started)
                && ::unlink(file.c_str()) == 0)
                ++removed;
        }
        return removed;
    }

    // A rewrite's journal: each new file with the file it replaces, the log
    // with its length before the rewrite, and the log's line.
    struct Journal {
        std::vector<std::pair<std::string, std::string>> replacements;
        std::string log;
        long long logSize = 0;
        std::string line;
    };

    constexpr std::string_view JournalHeading = "Tavolin rewrite journal";

    // How the journal names a file: by its name alone when it is in the
    // journal's folder, so that a seat that mounts the folder elsewhere finds
    // it; else by where it really is.
    std::string journalName(const std::string& path, const std::string& journalFolder)
    {
        const std::string folder = realFile(folderOf(path)).value_or(folderOf(path));
        return folder == journalFolder ? nameOf(path) : inFolder(folder, nameOf(path));
    }

    // The journal as its file holds it; nullopt when a name holds a tab or a
    // line end, which its lines cannot carry.
    std::optional<std::string> journalText(const Journal& journal, const std::string& journalPath)
    {
        const std::string folder = realFile(folderOf(journalPath)).value_or(folderOf(journalPath));
        bool plain = journal.line.find('\n') == std::string::npos;
        const auto name = [&](const std::string& path) {
            std::string named = journalName(path, folder);
            plain = plain && named.find_first_of("\t\n") == std::string::npos;
            return named;
        };
        std::string text = std::string(JournalHeading) + "\n";
        for (const auto& [temporary, target] : journal.replacements)
            text += "replace\t" + name(temporary) + "\t" + name(target) + "\n";
        text += "log\t" + name(journal.log) + "\t" + std::to_string(journal.logSize) + "\n";
        text += "line\t" + journal.line + "\nend\n";
        return plain ? std::optional<std::string>(text) : std::nullopt;
    }

    // The journal back from its text; nullopt when it is not a whole one.
    std::optional<Journal> parseJournal(std::string_view text, const std::string& journalPath)
    {
        const std::string folder = folderOf(journalPath);
        const auto where = [&](std::string_view name) {
            return name.find('/') == std::string_view::npos ? inFolder(folder, name) : std::string(name);
        };
        // The two tab-separated parts of a line's value.
        const auto split
            = [](std::string_view value) -> std::optional<std::pair<std::string_view, std::string_view>> {
            const std::size_t tab = value.find('\t');
            if (tab == std::string_view::npos)
                return std::nullopt;
            return std::pair {value.substr(0, tab), value.substr(tab + 1)};
        };
        Journal journal;
        bool logged = false;
        bool lined = false;
        bool ended = false;
        for (bool heading = true; !text.empty(); heading = false) {
            const std::size_t end = text.find('\n');
            if (end == std::string_view::npos || ended)
                return std::nullopt;
            const std::string_view line = text.substr(0, end);
            text.remove_prefix(end + 1);
            const std::optional<std::pair<std::string_view, std::string_view>> keyed = split(line);
            if (heading ? line != JournalHeading : !keyed && line != "end")
                return std::nullopt;
            if (heading)
                continue;
            if (!keyed) {
                ended = true;
                continue;
            }
            const auto [key, value] = *keyed;
            if (key == "line") {
                journal.line = value;
                lined = true;
                continue;
            }
            const auto parts = split(value);
            if (!parts)
                return std::nullopt;
            if (key == "replace")
                journal.replacements.emplace_back(where(parts->first), where(parts->second));
            else if (key == "log") {
                journal.log = where(parts->first);
                const std::string_view size = parts->second;
                const auto [stop, error]
                    = std::from_chars(size.data(), size.data() + size.size(), journal.logSize);
                if (error != std::errc() || stop != size.data() + size.size())
                    return std::nullopt;
                logged = true;
            } else
                return std::nullopt;
        }
        if (!ended || !logged || !lined)
            return std::nullopt;
        return journal;
    }

    // Puts the journal in place at once: a temporary beside it, written,
    // flushed, renamed, and the rename flushed too.
    Result writeJournal(FileCalls& calls, const std::string& path, const std::string& text)
    {
        std::string temporary = path + ".XXXXXX";
        const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
        if (fd < 0)
            return errnoFailure("Cannot create a temporary file for", path);
        shareAsFolder(fd, path);
        if (!writeAll(calls, fd, text) || calls.fsync(fd) != 0) {
            Result failure = errnoFailure("Cannot write", temporary);
            calls.close(fd);
            ::unlink(temporary.c_str());
            return failure;
        }
        if (calls.close(fd) != 0 || calls.rename(temporary.c_str(), path.c_str()) != 0) {
            Result failure = errnoFailure("Cannot write", path);
            ::unlink(temporary.c_str());
            return failure;
        }
        syncFolderOf(path);
        return Result::success();
    }

    // Whether the log holds line as a whole line past its first `from` bytes.
    bool logHolds(const std::string& log, long long from, const std::string& line)
    {
        std::string text;
        if (readWhole(log, text) != 0)
            return false;
        const std::string entry = line + "\r\n";
        for (std::size_t at
             = static_cast<std::size_t>(std::clamp<long long>(from, 0, static_cast<long long>(text.size())));
             (at = text.find(entry, at)) != std::string::npos; ++at)
            if (at == 0 || text[at - 1] == '\n')
                return true;
        return false;
    }

    std::string withoutLineEnd(std::string line)
    {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        return line;
    }

} // namespace

Result Files::rewrite(const std::vector<std::string>& paths,
    const std::function<bool(std::size_t file, std::string_view line)>& keep,
    std::vector<std::size_t>& removed)
{
    RewriteOutcome outcome;
    const Result done = rewrite(paths, keep, RewriteJournal {}, outcome);
    removed = outcome.removed;
    return done;
}

Result DiskFiles::rewrite(const std::vector<std::string>& paths,
    const std::function<bool(std::size_t file, std::string_view line)>& keep, const RewriteJournal& journal,
    RewriteOutcome& outcome)
{
    outcome = {};
    outcome.removed.assign(paths.size(), 0);
    const bool journaled = !journal.path.empty();
    struct timespec started { };
    ::clock_gettime(CLOCK_REALTIME, &started);

    std::vector<Rewritten> files;
    for (;;) {
        files = std::vector<Rewritten>(paths.size());
        for (std::size_t i = 0; i < paths.size(); ++i) {
            Rewritten& file = files[i];
            // A link stands for the file it names: that file is rewritten,
            // its temporary beside it, and the link stays a link.
            const std::optional<std::string> real = realFile(paths[i]);
            if (!real && errno != ENOENT)
                return errnoFailure("Cannot open", paths[i]);
            file.path = real.value_or(paths[i]);
            if (!real)
                continue;
            const char* failed = nullptr;
            file.fd = openLocked(file.path, false, file.info, failed, SteadyClock::now() + m_lockWait);
            if (file.fd < 0 && (failed == HeldElsewhere || errno != ENOENT))
                return lockFailure(failed, paths[i], m_lockWait, "changed");
        }
        if (!journaled || !exists(journal.path))
            break;
        // A rewrite cut short comes first; then the locks are taken anew.
        files.clear();
        if (Result done = finishRewrite(journal.path, outcome.finished); !done)
            return done;
    }
    if (journaled) {
        // The log must take the line before anything is done.
        const int log = openForAppend(journal.log, true);
        if (log < 0)
            return errnoFailure("Cannot open", journal.log);
        ::close(log);
        removeTemporariesOf(journal.path, started);
    }
    for (const Rewritten& file : files)
        outcome.leftovers += removeTemporariesOf(file.path, started);

    std::vector<std::size_t> dropped(paths.size(), 0);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        Rewritten& file = files[i];
        if (file.fd < 0)
            continue;
        // The new file beside the old one, with its owner, group and mode,
        // filled as the old one is read, so that memory holds a block, not
        // the file.
        file.temporary = file.path + ".XXXXXX";
        file.newFd = ::mkostemp(file.temporary.data(), O_CLOEXEC);
        if (file.newFd < 0) {
            file.temporary.clear();
            return errnoFailure("Cannot create a temporary file for", paths[i]);
        }
        if (Result given = takeAccessOf(file.newFd, file.info, paths[i]); !given)
            return given;
        std::string kept;
        bool written = true;
        const auto drain = [&] {
            if (kept.size() >= (1 << 20)) {
                written = written && writeAll(m_calls, file.newFd, kept);
                kept.clear();
            }
        };
        LineFilter filter([&](std::string_view line) { return keep(i, line); }, kept);
        if (!filterLines(file.fd, filter, drain))
            return errnoFailure("Cannot read", paths[i]);
        if (filter.dropped() == 0) {
            // Nothing goes: the file stays as it is.
            ::close(std::exchange(file.newFd, -1));
            ::unlink(file.temporary.c_str());
            file.temporary.clear();
            continue;
        }
        if (!written || !writeAll(m_calls, file.newFd, kept) || m_calls.fsync(file.newFd) != 0
            || m_calls.close(std::exchange(file.newFd, -1)) != 0)
            return errnoFailure("Cannot write", file.temporary);
        dropped[i] = filter.dropped();
    }

    const bool replacing = std::any_of(dropped.begin(), dropped.end(), [](std::size_t n) { return n > 0; });
    const std::string line = journaled ? journal.logLine(dropped) : std::string();
    if (!replacing) {
        // Nothing to replace: the log's line is the whole of it.
        return journaled ? appendDurably(journal.log, line) : Result::success();
    }
    if (journaled) {
        Journal entry;
        for (const Rewritten& file : files)
            if (!file.temporary.empty())
                entry.replacements.emplace_back(file.temporary, file.path);
        struct stat logInfo { };
        entry.log = journal.log;
        entry.logSize
            = ::stat(journal.log.c_str(), &logInfo) == 0 ? static_cast<long long>(logInfo.st_size) : 0;
        entry.line = withoutLineEnd(line);
        const std::optional<std::string> text = journalText(entry, journal.path);
        if (!text)
            return Result::failure("A name among " + journal.path
                + "'s files holds a tab or a line end, which "
                  "its journal cannot hold; nothing was changed.");
        if (Result noted = writeJournal(m_calls, journal.path, *text); !noted)
            return noted;
        // From here on the journal holds the rewrite, and its new files stay
        // for whoever finishes it.
        for (Rewritten& file : files)
            file.journaled = !file.temporary.empty();
        if (Result logged = appendDurably(journal.log, line); !logged) {
            // Nothing is replaced yet: without its journal the rewrite is undone.
            if (::unlink(journal.path.c_str()) == 0 || errno == ENOENT) {
                syncFolderOf(journal.path);
                for (Rewritten& file : files)
                    file.journaled = false;
            } else
                outcome.unfinished = true;
            return logged;
        }
    }
    for (std::size_t i = 0; i < paths.size(); ++i) {
        Rewritten& file = files[i];
        if (dropped[i] == 0)
            continue;
        if (m_calls.rename(file.temporary.c_str(), file.path.c_str()) != 0) {
            Result failure = errnoFailure("Cannot replace", paths[i]);
            if (journaled) {
                outcome.unfinished = true;
                outcome.removed = dropped;
            }
            return failure;
        }
        file.temporary.clear();
        outcome.removed[i] = dropped[i];
        syncFolderOf(file.path);
    }
    if (journaled) {
        ::unlink(journal.path.c_str());
        syncFolderOf(journal.path);
    }
    return Result::success();
}

Result DiskFiles::finishRewrite(const std::string& journalPath, std::vector<std::string>& finished)
{
    for (;;) {
        std::string text;
        if (const int error = readWhole(journalPath, text); error != 0) {
            if (error == ENOENT || error == ENOTDIR)
                return Result::success();
            errno = error;
            return errnoFailure("Cannot read", journalPath);
        }
        const std::optional<Journal> journal = parseJournal(text, journalPath);
        if (!journal)
            return Result::failure("The journal " + journalPath
                + " of a rewrite that was cut short is not a whole one; it was left as it is for a look.");
        // The files it replaces locked, so that no append comes between,
        // and the journal read again once they are held.
        HeldFiles held;
        for (const auto& replacement : journal->replacements) {
            struct stat info { };
            const char* failed = nullptr;
            const int fd
                = openLocked(replacement.second, false, info, failed, SteadyClock::now() + m_lockWait);
            if (fd >= 0)
                held.fds.push_back(fd);
            else if (failed == HeldElsewhere || errno != ENOENT)
                return lockFailure(failed, replacement.second, m_lockWait, "changed");
        }
        std::string again;
        if (const int error = readWhole(journalPath, again); error == ENOENT)
            return Result::success();
        else if (error != 0) {
            errno = error;
            return errnoFailure("Cannot read", journalPath);
        }
        if (again != text)
            continue;
        for (const auto& [temporary, target] : journal->replacements) {
            if (!exists(temporary))
                continue;
            if (m_calls.rename(temporary.c_str(), target.c_str()) != 0)
                return errnoFailure("Cannot replace", target);
            syncFolderOf(target);
        }
        if (!logHolds(journal->log, journal->logSize, journal->line))
            if (Result logged = appendDurably(journal->log, journal->line + "\r\n"); !logged)
                return logged;
        if (::unlink(journalPath.c_str()) != 0 && errno != ENOENT)
            return errnoFailure("Cannot remove", journalPath);
        syncFolderOf(journalPath);
        finished.push_back(journal->line);
        return Result::success();
    }
}

Result DiskFiles::replace(const std::string& path, const std::string& bytes)
{
    // A name of our own beside the target: O_EXCL creates it anew (mode 0600)
    // and never follows a link that stands in its way.
    std::string temporary = path + ".XXXXXX";
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return errnoFailure("Cannot create a temporary file for", path);
    if (!writeAll(m_calls, fd, bytes) || m_calls.fsync(fd) != 0) {
        Result failure = errnoFailure("Cannot write", temporary);
        m_calls.close(fd);
        ::unlink(temporary.c_str());
        return failure;
    }
    if (m_calls.close(fd) != 0 || m_calls.rename(temporary.c_str(), path.c_str()) != 0) {
        Result failure = errnoFailure("Cannot replace", path);
        ::unlink(temporary.c_str());
        return failure;
    }
    return Result::success();
}

bool DiskFiles::isSpecial(const std::string& path)
{
    struct stat info { };
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

Result DiskFiles::writeInto(const std::string& path, const std::string& bytes)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return errnoFailure("Cannot open", path);
    if (!writeAll(m_calls, fd, bytes)) {
        Result failure = errnoFailure("Cannot write", path);
        m_calls.close(fd);
        return failure;
    }
    if (m_calls.close(fd) != 0)
        return errnoFailure("Cannot write", path);
    return Result::success();
}

std::unique_ptr<LineAppender> DiskFiles::openAppender(const std::string& path)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, DataFileMode);
    if (fd < 0)
        return nullptr;
    return std::make_unique<FdAppender>(m_calls, fd, path);
}

std::unique_ptr<FileReader> DiskFiles::openReader(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    return std::make_unique<FdReader>(fd);
}

void DiskFiles::remove(const std::string& path)
{
    ::unlink(path.c_str());
}

namespace {

    class FlockedFile : public FolderLock {
    public:
        explicit FlockedFile(int fd)
            : m_fd(fd)
        {
        }
        ~FlockedFile() override { ::close(m_fd); }

    private:
        int m_fd;
    };

} // namespace

std::unique_ptr<FolderLock> DiskFiles::lockFolder(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, DataFileMode);
    if (fd < 0)
        return std::make_unique<FolderLock>();
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held ? nullptr : std::make_unique<FolderLock>();
    }
    return std::make_unique<FlockedFile>(fd);
}

} // namespace tav
