#pragma once

#include "platform/Result.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

// A file opened for appending line after line. Lines are gathered in a buffer
// and reach the file when it fills, at flush(), and when the appender goes; an
// error of an earlier write shows at the next call.
class LineAppender {
public:
    virtual ~LineAppender() = default;
    virtual Result appendLine(const std::string& line) = 0;
    // Every line appended so far into the file.
    virtual Result flush() = 0;
};

// A file opened for reading at any place. What was there when it opened stays
// readable for as long as this object lives, even once the file's name is deleted.
class FileReader {
public:
    virtual ~FileReader() = default;
    // Copies up to size bytes from offset on into buffer: how many it copied,
    // 0 past the end of the file, -1 on an error.
    virtual long long readAt(unsigned long long offset, char* buffer, std::size_t size) = 0;
};

// A lock held for as long as this object lives (the kernel lets go of it
// when the program ends in any way).
class FolderLock {
public:
    virtual ~FolderLock() = default;
};

// What tells one version of a file from the next: equal stamps mean the
// contents were not replaced or changed in between.
struct FileStamp {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long size = 0;
    long long modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// The lines of data handed over a block at a time, each given to keep
// without its line end; the ones it keeps gather in `kept` as they were,
// line ends and all (a last line without one too).
class LineFilter {
public:
    LineFilter(std::function<bool(std::string_view line)> keep, std::string& kept)
        : m_keep(std::move(keep))
        , m_kept(kept)
    {
    }
    void feed(std::string_view block);
    // The last line, when the data does not end with a line end.
    void finish();
    std::size_t dropped() const { return m_dropped; }

private:
    void take(std::string_view line);

    std::function<bool(std::string_view line)> m_keep;
    std::string& m_kept;
    std::string m_pending;
    std::size_t m_dropped = 0;
};

// The system's reason for an error number, worded for an office: empty for
// "no such file", and a permission said to be one.
std::string systemReason(int error);

// The file system, as the forms use it. Paths are relative to the current
// directory unless absolute.
class Files {
public:
    virtual ~Files() = default;
    // The whole file; nullopt when it cannot be opened or read.
    virtual std::optional<std::string> read(const std::string& path) = 0;
    // Whether path is a regular file that can be opened for reading.
    virtual bool canRead(const std::string& path) = 0;
    // nullopt when the file does not exist or cannot be examined.
    virtual std::optional<FileStamp> stamp(const std::string& path) = 0;
    // Why path cannot be opened for reading: nullopt when it can, an empty
    // text when nothing stands at that name, else the reason, worded for an
    // office ("permission denied: this account may not read it").
    virtual std::optional<std::string> whyNotReadable(const std::string& path) = 0;
    // Whether path names a folder (through a link too).
    virtual bool isFolder(const std::string& path) = 0;
    // Appends bytes with a single write and flushes them to disk, holding a
    // write lock on the file meanwhile (other programs sharing the file wait);
    // a failure leaves no partial data behind. A file whose last line has no line end
    // gets CR LF first, in the same write. New files get mode 0600.
    virtual Result appendDurably(const std::string& path, const std::string& bytes) = 0;
    // Rewrites files together, each without the lines `keep` refuses (it is
    // given the file's index in paths and a line without its line end),
    // under the write lock appendDurably takes, taken on each in the order
    // given: every kept line stays byte for byte, a last line without its
    // line end too. The new files replace the old ones (a temporary beside,
    // then rename) while the locks are held, so appends waiting for a lock
    // land in the new file. A file of which nothing goes is left as it is, a
    // missing one holds nothing. removed[i] tells how many lines of paths[i]
    // went. A failure before the first rename changes nothing.
    virtual Result rewrite(const std::vector<std::string>& paths,
        const std::function<bool(std::size_t file, std::string_view line)>& keep,
        std::vector<std::size_t>& removed)
        = 0;
    // Replaces the file's contents atomically: a temporary file of a unique
    // name in the same folder (created anew, never through a link), then rename.
    virtual Result replace(const std::string& path, const std::string& bytes) = 0;
    // Whether path names something that is neither a regular file nor a
    // folder (a device, a pipe): replace() would put a plain file in its place.
    virtual bool isSpecial(const std::string& path) = 0;
    // Writes bytes into what stands at path, appending, without replacing it.
    virtual Result writeInto(const std::string& path, const std::string& bytes) = 0;
    virtual std::unique_ptr<LineAppender> openAppender(const std::string& path) = 0;
    // nullptr when the file cannot be opened for reading.
    virtual std::unique_ptr<FileReader> openReader(const std::string& path) = 0;
    // Deletes the file; a missing file or a failure is ignored.
    virtual void remove(const std::string& path) = 0;
    // Takes the lock file that keeps a second program out of its folder;
    // nullptr while another program holds it. A folder where the lock file
    // cannot be made (read-only) has nothing to guard: then the lock is granted.
    virtual std::unique_ptr<FolderLock> lockFolder(const std::string& path)
    {
        (void)path;
        return std::make_unique<FolderLock>();
    }
};

// The calls of the real file system that can fail once data is on its way
// to the disk. DiskFiles makes them through here, so that a test can put
// failing ones in their place; each behaves as the system call of its name.
class FileCalls {
public:
    virtual ~FileCalls() = default;
    virtual long write(int fd, const void* data, std::size_t size);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);
};

// The real file system.
class DiskFiles : public Files {
public:
    DiskFiles();
    explicit DiskFiles(FileCalls& calls)
        : m_calls(calls)
    {
    }

    std::optional<std::string> read(const std::string& path) override;
    bool canRead(const std::string& path) override;
    std::optional<FileStamp> stamp(const std::string& path) override;
    std::optional<std::string> whyNotReadable(const std::string& path) override;
    bool isFolder(const std::string& path) override;
    Result appendDurably(const std::string& path, const std::string& bytes) override;
    Result rewrite(const std::vector<std::string>& paths,
        const std::function<bool(std::size_t file, std::string_view line)>& keep,
        std::vector<std::size_t>& removed) override;
    Result replace(const std::string& path, const std::string& bytes) override;
    bool isSpecial(const std::string& path) override;
    Result writeInto(const std::string& path, const std::string& bytes) override;
    std::unique_ptr<LineAppender> openAppender(const std::string& path) override;
    std::unique_ptr<FileReader> openReader(const std::string& path) override;
    void remove(const std::string& path) override;
    std::unique_ptr<FolderLock> lockFolder(const std::string& path) override;

private:
    FileCalls& m_calls;
};

} // namespace tav
