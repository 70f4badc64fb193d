#pragma once

#include "platform/Result.h"

#include <chrono>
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

// What makes a rewrite of several files whole or not at all (see
// Files::rewrite): a journal beside them, and a log that gets a line with it.
struct RewriteJournal {
    // The journal's file; empty for a rewrite without one (and no log line).
    std::string path;
    std::string log;
    // The log's line, with its line end, once it is known how many lines
    // went from each file.
    std::function<std::string(const std::vector<std::size_t>& removed)> logLine;
};

// What a rewrite did.
struct RewriteOutcome {
    // How many lines went from each file.
    std::vector<std::size_t> removed;
    // The log lines of rewrites cut short that it finished first.
    std::vector<std::string> finished;
    // How many temporaries of rewrites cut short before their journal was
    // in place (copies of the old files) it removed.
    std::size_t leftovers = 0;
    // A failure came once the journal was in place: the rewrite stands, and
    // finishRewrite completes it (removed holds what goes).
    bool unfinished = false;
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
    // The folder's device and inode (through a link too; size and time are
    // left 0): another folder mounted at the same path tells itself apart.
    // nullopt when no folder stands there.
    virtual std::optional<FileStamp> folderStamp(const std::string& path)
    {
        return isFolder(path) ? std::optional<FileStamp>(FileStamp {}) : std::nullopt;
    }
    // Appends bytes with a single write and flushes them to disk, holding a
    // write lock on the file meanwhile (other programs sharing the file wait,
    // but not for ever: see DiskFiles::setLockWait); a failure leaves no
    // partial data behind. A file whose last line has no line end gets CR LF
    // first, in the same write. A new file is shared as its folder is: with
    // the folder's group, read and write (0660), where the folder is
    // group-writable; else 0600.
    virtual Result appendDurably(const std::string& path, const std::string& bytes) = 0;
    // As appendDurably, to a file this program made or found earlier: a file
    // no longer at path (its drive unmounted meanwhile) fails the append and
    // is not made anew.
    virtual Result appendToExisting(const std::string& path, const std::string& bytes) = 0;
    // As appendDurably, for a file a journaled rewrite may replace: once its
    // lock is held, a rewrite that `journal` says was cut short is finished
    // first (see finishRewrite), its log line added to `finished`, so that no
    // append lands in a file the rewrite then replaces. A rewrite that cannot
    // be finished fails the append.
    virtual Result appendAfterJournal(const std::string& path, const std::string& bytes,
        const std::string& journal, std::vector<std::string>& finished)
        = 0;
    // Rewrites files together, each without the lines `keep` refuses (it is
    // given the file's index in paths and a line without its line end),
    // under the write lock appendDurably takes (and waits for as it does),
    // taken on each in the order given: every kept line stays byte for byte,
    // a last line without its line end too. A path that is a link stands for
    // the file it names: that file is rewritten, never the link. The new
    // files replace the old ones (a temporary beside, given the old file's
    // owner, group and mode, then rename) while the locks are held, so
    // appends waiting for a lock land in the new file. A file of which
    // nothing goes is left as it is, a missing one holds nothing. Once the
    // locks are held, the temporaries that rewrites cut short left beside the
    // files (regular files of the file's name, a dot and six letters or
    // digits, made before this rewrite began) are removed, and counted in
    // outcome.leftovers. A file whose owner or group the new one cannot be
    // given fails the rewrite, changing nothing.
    //
    // With a journal, the rewrite is whole or not at all, however it ends:
    // once every new file is complete and on disk, the journal names each
    // with the file it replaces and holds the log line; then the line goes to
    // the log, the new files take their places and the journal goes. A
    // failure or a crash before the journal is in place changes nothing (the
    // log must be open to appending before anything is done); after it, the
    // journal is left for finishRewrite, and outcome.unfinished says so. A
    // journal found once the locks are held is finished first (its log line
    // in outcome.finished). Without a journal, a failure before the first
    // rename changes nothing.
    virtual Result rewrite(const std::vector<std::string>& paths,
        const std::function<bool(std::size_t file, std::string_view line)>& keep,
        const RewriteJournal& journal, RewriteOutcome& outcome)
        = 0;
    // A rewrite without a journal: how many lines of paths[i] went in removed[i].
    Result rewrite(const std::vector<std::string>& paths,
        const std::function<bool(std::size_t file, std::string_view line)>& keep,
        std::vector<std::size_t>& removed);
    // Finishes the rewrite the journal says was cut short, under the write
    // locks of the files it replaces (the journal read again once they are
    // held): each new file still there takes its place, the log gets the line
    // unless it holds it already, and the journal goes. Its log line is added
    // to `finished`. No journal: nothing to do. A failure leaves the journal
    // for the next try.
    virtual Result finishRewrite(const std::string& journal, std::vector<std::string>& finished) = 0;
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
    // Makes a new file holding bytes, for good before it returns, shared as
    // its folder's data files are. When anything stands at path already it
    // changes nothing and sets `existed`: of two programs making the same
    // file, one only succeeds.
    virtual Result createNew(const std::string& path, const std::string& bytes, bool& existed) = 0;
    // Makes the folder unless it is there: shared as its parent is (group
    // access where the parent is group-writable), else private.
    virtual Result makeFolder(const std::string& path) = 0;
    // Deletes the file; a missing file or a failure is ignored.
    virtual void remove(const std::string& path) = 0;
    // The names of the regular files in a folder (empty: the current one),
    // in no particular order; none when it cannot be read.
    virtual std::vector<std::string> filesIn(const std::string& folder) = 0;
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
    std::optional<FileStamp> folderStamp(const std::string& path) override;
    Result appendDurably(const std::string& path, const std::string& bytes) override;
    Result appendToExisting(const std::string& path, const std::string& bytes) override;
    Result appendAfterJournal(const std::string& path, const std::string& bytes, const std::string& journal,
        std::vector<std::string>& finished) override;
    using Files::rewrite;
    Result rewrite(const std::vector<std::string>& paths,
        const std::function<bool(std::size_t file, std::string_view line)>& keep,
        const RewriteJournal& journal, RewriteOutcome& outcome) override;
    Result finishRewrite(const std::string& journal, std::vector<std::string>& finished) override;
    Result replace(const std::string& path, const std::string& bytes) override;
    bool isSpecial(const std::string& path) override;
    Result writeInto(const std::string& path, const std::string& bytes) override;
    std::unique_ptr<LineAppender> openAppender(const std::string& path) override;
    std::unique_ptr<FileReader> openReader(const std::string& path) override;
    Result createNew(const std::string& path, const std::string& bytes, bool& existed) override;
    Result makeFolder(const std::string& path) override;
    void remove(const std::string& path) override;
    std::vector<std::string> filesIn(const std::string& folder) override;
    std::unique_ptr<FolderLock> lockFolder(const std::string& path) override;

    // How long an append or a rewrite waits for another program's write lock
    // on a file before it gives up, saying so.
    void setLockWait(std::chrono::milliseconds wait) { m_lockWait = wait; }

private:
    Result appendLocked(const std::string& path, const std::string& bytes, const std::string& journal,
        std::vector<std::string>& finished, bool create);

    FileCalls& m_calls;
    std::chrono::milliseconds m_lockWait {30000};
};

} // namespace tav
