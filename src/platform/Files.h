#pragma once

#include "platform/Result.h"

#include <memory>
#include <optional>
#include <string>

namespace tav {

// A file opened for appending line after line; each line is on disk (in the
// file, not in a buffer of ours) when appendLine returns.
class LineAppender {
public:
    virtual ~LineAppender() = default;
    virtual Result appendLine(const std::string& line) = 0;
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

// The file system, as the forms use it. Paths are relative to the current
// directory unless absolute.
class Files {
public:
    virtual ~Files() = default;
    // The whole file; nullopt when it cannot be opened or read.
    virtual std::optional<std::string> read(const std::string& path) = 0;
    virtual bool canRead(const std::string& path) = 0;
    // nullopt when the file does not exist or cannot be examined.
    virtual std::optional<FileStamp> stamp(const std::string& path) = 0;
    // Appends bytes with a single write and flushes them to disk; a failure
    // leaves no partial data behind. A file whose last line has no line end
    // gets CR LF first, in the same write. New files get mode 0600.
    virtual Result appendDurably(const std::string& path, const std::string& bytes) = 0;
    // Replaces the file's contents atomically (temporary file, then rename).
    virtual Result replace(const std::string& path, const std::string& bytes) = 0;
    virtual std::unique_ptr<LineAppender> openAppender(const std::string& path) = 0;
    // Deletes the file; a missing file or a failure is ignored.
    virtual void remove(const std::string& path) = 0;
};

// The real file system.
class DiskFiles : public Files {
public:
    std::optional<std::string> read(const std::string& path) override;
    bool canRead(const std::string& path) override;
    std::optional<FileStamp> stamp(const std::string& path) override;
    Result appendDurably(const std::string& path, const std::string& bytes) override;
    Result replace(const std::string& path, const std::string& bytes) override;
    std::unique_ptr<LineAppender> openAppender(const std::string& path) override;
    void remove(const std::string& path) override;
};

} // namespace tav
