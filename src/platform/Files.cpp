/*
 * DiskFiles puts the Files interface onto POSIX calls. Writes, fsyncs, closes and renames go
 * through a FileCalls reference, so tests can make them fail. Durable appends go through
 * appendLocked, which relies on openLocked from DiskSteps: it takes the file's lock, finishes any
 * cut-short rewrite named by a journal, ends a dangling last line and writes with one fsync.
 * FdAppender, FdReader and FlockedFile each own a descriptor and close it when destroyed.
 * LineFilter splits blocks of data into lines for a keep predicate.
 */
#include "platform/Files.h"

#include "platform/DiskSteps.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tav {
namespace {

    // The FileCalls that the default DiskFiles constructor uses, calling the system directly.
    FileCalls systemCalls;

} // namespace

using namespace disk;

std::string systemReason(int error)
{
    // ENOENT yields an empty text so callers can tell "nothing there" from a real reason;
    // permission errors get an explanation added.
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

    // Lines gathered into blocks of about this size, one write each: a long
    // screen report would otherwise take a system call per line.
    constexpr std::size_t AppendBlock = 1 << 16;

    // Gathers lines ending in CR LF in m_buffer and writes them in blocks through FileCalls.
    class FdAppender : public LineAppender {
    public:
        FdAppender(FileCalls& calls, int fd, std::string path)
            : m_calls(calls)
            , m_fd(fd)
            , m_path(std::move(path))
        {
            // The extra room lets the last line that pushes the buffer past AppendBlock usually
            // fit without growing it.
            m_buffer.reserve(AppendBlock + 256);
        }
        // Errors from this last flush and from close are dropped.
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
            // A line is reported written as soon as it is buffered; a write failure shows at the
            // call that flushes, and at every call after it.
            return m_buffer.size() >= AppendBlock ? flush() : Result::success();
        }

        Result flush() override
        {
            // After an error nothing more is written, but the buffer is still cleared so it does
            // not grow.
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

        // pread leaves the file offset alone, so reads at different offsets do not affect each
        // other; an interrupted read is retried.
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
    // Feeding "ab\ncd" then "e\n" gives take("ab\n"), holds "cd", then gives take("cde\n"). A line
    // lying whole in one block is passed without copying.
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
    // A tail with no line end waits for the next block or for finish().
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
    // The predicate sees the line without "\n" or "\r\n", but a kept line is stored as it was,
    // ends included.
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
    // The size is only a hint; the loop reads until end of file whatever the size.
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
    // The time is made into nanoseconds: 2 s and 5 ns give 2000000005.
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
    // Empty text for a missing file, else the reason worded for an office.
    return systemReason(errno);
}

bool DiskFiles::isFolder(const std::string& path)
{
    struct stat info { };
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<FileStamp> DiskFiles::folderStamp(const std::string& path)
{
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return std::nullopt;
    // Only device and inode are set; size and time stay 0.
    return FileStamp {
        static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino)};
}

Result DiskFiles::appendDurably(const std::string& path, const std::string& bytes)
{
    std::vector<std::string> finished;
    // An empty journal skips the journal check, and the file is made if missing.
    return appendAfterJournal(path, bytes, {}, finished);
}

Result DiskFiles::appendToExisting(const std::string& path, const std::string& bytes)
{
    std::vector<std::string> finished;
    // create is false: a file gone from path fails with ENOENT.
    return appendLocked(path, bytes, {}, finished, false);
}

Result DiskFiles::appendAfterJournal(const std::string& path, const std::string& bytes,
    const std::string& journal, std::vector<std::string>& finished)
{
    return appendLocked(path, bytes, journal, finished, true);
}

Result DiskFiles::appendLocked(const std::string& path, const std::string& bytes, const std::string& journal,
    std::vector<std::string>& finished, bool create)
{
    struct stat info { };
    int fd = -1;
    for (;;) {
        const char* failed = nullptr;
        // The deadline is counted anew on each pass, so after a finished rewrite the wait starts
        // over.
        fd = openLocked(path, create, info, failed, SteadyClock::now() + m_lockWait);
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
    // The size under the lock is where this append starts, and where a failed write is cut back
    // to.
    const off_t before = info.st_size;
    // A last line without its line end (a file edited by hand or cut short)
    // is ended first, in the same write, so the new record stands on a line
    // of its own.
    char last = '\n';
    if (before > 0 && ::pread(fd, &last, 1, before - 1) != 1)
        last = '\n';
    // A file ending "x\r" gets "\n", one ending "x" gets "\r\n", and an empty file or an
    // unreadable last byte gets nothing.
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

Result DiskFiles::replace(const std::string& path, const std::string& bytes)
{
    // A name of our own beside the target: O_EXCL creates it anew (mode 0600)
    // and never follows a link that stands in its way.
    std::string temporary = path + ".XXXXXX";
    // mkostemp fills in the six X's with a unique suffix and opens the file exclusively.
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return errnoFailure("Cannot create a temporary file for", path);
    if (!writeAll(m_calls, fd, bytes) || m_calls.fsync(fd) != 0) {
        Result failure = errnoFailure("Cannot write", path);
        m_calls.close(fd);
        ::unlink(temporary.c_str());
        return failure;
    }
    // A failed close counts as a failure, since the data may not all have reached the file; the
    // temporary is removed and the target stays as it was.
    if (m_calls.close(fd) != 0 || m_calls.rename(temporary.c_str(), path.c_str()) != 0) {
        Result failure = errnoFailure("Cannot replace", path);
        ::unlink(temporary.c_str());
        return failure;
    }
    return Result::success();
}

Result DiskFiles::createNew(const std::string& path, const std::string& bytes, bool& existed)
{
    existed = false;
    // O_EXCL makes only one of two programs succeed; O_NOFOLLOW keeps a link at path from being
    // followed.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, DataFileMode);
    if (fd < 0) {
        existed = errno == EEXIST;
        return errnoFailure("Cannot create", path);
    }
    shareAsFolder(fd, path);
    if (!writeAll(m_calls, fd, bytes) || m_calls.fsync(fd) != 0) {
        Result failure = errnoFailure("Cannot write", path);
        m_calls.close(fd);
        ::unlink(path.c_str());
        return failure;
    }
    m_calls.close(fd);
    // Syncing the folder keeps the new name on disk once the call has returned.
    syncFolderOf(path);
    return Result::success();
}

Result DiskFiles::makeFolder(const std::string& path)
{
    struct stat parent { };
    // The parent's group-write bit decides between the shared and the private mode.
    const bool shared = ::stat(folderOf(path).c_str(), &parent) == 0 && (parent.st_mode & S_IWGRP);
    // A shared folder's new folder keeps its group (setgid) and lets the group in.
    const mode_t mode = shared ? 02770 : 0700;
    if (::mkdir(path.c_str(), mode) != 0) {
        // A folder already there counts as success; any other thing at the name is a failure.
        if (errno == EEXIST && isFolder(path))
            return Result::success();
        return errnoFailure("Cannot create the folder", path);
    }
    (void)::chmod(path.c_str(), mode);
    syncFolderOf(path);
    return Result::success();
}

bool DiskFiles::isSpecial(const std::string& path)
{
    struct stat info { };
    // stat follows links, so a link to a device counts as special.
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

Result DiskFiles::writeInto(const std::string& path, const std::string& bytes)
{
    // 0666 lets the umask decide the mode of a file made here; no fsync is done.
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
    // The appender takes over the descriptor and closes it when destroyed.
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

    // Holds the descriptor carrying the flock; closing it in the destructor releases the lock.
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

std::vector<std::string> DiskFiles::filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    const std::string path = folder.empty() ? "." : folder;
    DIR* dir = ::opendir(path.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        struct stat info { };
        // Links, folders, "." and ".." are skipped because the entry is examined without following
        // links and must be a regular file.
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    return names;
}

std::unique_ptr<FolderLock> DiskFiles::lockFolder(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, DataFileMode);
    // A lock file that cannot be made means nothing to guard, so the lock is granted.
    if (fd < 0)
        return std::make_unique<FolderLock>();
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        // Only EWOULDBLOCK, another holder, refuses the lock; any other flock error grants it.
        return held ? nullptr : std::make_unique<FolderLock>();
    }
    return std::make_unique<FlockedFile>(fd);
}

} // namespace tav
