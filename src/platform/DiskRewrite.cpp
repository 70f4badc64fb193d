// DiskFiles' rewrites, and the journal that makes a rewrite of several files
// whole or not at all.

#include "platform/DiskSteps.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <utility>

namespace tav {

using namespace disk;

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
        std::size_t end = text.find('\n');
        if (end == std::string_view::npos || text.substr(0, end) != JournalHeading)
            return std::nullopt;
        text.remove_prefix(end + 1);
        Journal journal;
        bool logged = false;
        bool lined = false;
        while ((end = text.find('\n')) != std::string_view::npos) {
            const std::string_view line = text.substr(0, end);
            text.remove_prefix(end + 1);
            if (line == "end")
                return text.empty() && logged && lined ? std::optional<Journal>(journal) : std::nullopt;
            const auto keyed = split(line);
            if (!keyed)
                return std::nullopt;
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
        // Cut short before its end.
        return std::nullopt;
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
            Result failure = errnoFailure("Cannot write", path);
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
            return errnoFailure("Cannot write the new copy of", paths[i]);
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
            return Result::failure("A file name holds a tab or a line end, which the journal " + journal.path
                + " cannot hold; nothing was changed.");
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

} // namespace tav
