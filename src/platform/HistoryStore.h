#pragma once

#include "platform/Files.h"
#include "platform/LineBlocks.h"
#include "platform/Result.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tav {

// The two histories every store keeps: the primary evaluations and the
// expanded ones. As files they are named so.
enum class History { Primary, Expanded };
inline constexpr const char* HistoryFile = "History";
inline constexpr const char* ExpandedHistoryFile = "History2";
inline constexpr History BothHistories[] = {History::Primary, History::Expanded};

constexpr const char* historyFileName(History history)
{
    return history == History::Primary ? HistoryFile : ExpandedHistoryFile;
}

// What an erasure removes and how its log names it.
struct Erasure {
    // Whether a line (without its line end) goes; called for every line of
    // both histories, or, with an idKey, for at least every line whose
    // identifier begins with it.
    std::function<bool(History history, std::string_view line)> picks;
    // The first characters of the identifier every picked line has, when
    // the erasure is for one person: a store may look at those lines alone.
    std::string idKey;
    // For the log: what was asked ("identifier", "before 2019-12-31"), never
    // whom, and when ("2026-12-13 15:40:02").
    std::string asked;
    std::string at;
    // The date (yyyy-mm-dd) every picked line was evaluated before, when the
    // erasure is of old records: a store may select those lines by their
    // date alone. Lines whose date is no date are never picked.
    std::string before;
};

// How many records an erasure removed from each history.
struct ErasedCounts {
    std::size_t primary = 0;
    std::size_t expanded = 0;
    bool operator==(const ErasedCounts&) const = default;
};

// Where the histories live: the only way in or out of them. A history is a
// sequence of lines, one record each in the records' own encoding (the store
// never interprets a line beyond its first field, the identifier); it only
// grows, and hands its lines out in the order they were stored.
class HistoryStore {
public:
    virtual ~HistoryStore() = default;

    // How messages name a history: its file, or its table in the database.
    virtual std::string name(History history) const = 0;
    // What an operator is told when a record could not be stored: by
    // default, as for any file that could not be written.
    virtual std::string notStored(History history, const Result& result) const;
    // Every line of the history in stored order, a run at a time; nullptr
    // only when the history holds nothing yet (no file in a folder that is
    // there, an empty table). A history that cannot be opened gives lines
    // that are failed() from the start, with error() saying why and naming
    // the store; a read that fails on the way ends the lines early, and
    // failed() says so. Every caller checks failed() once it has read:
    // "cannot be read" is never "nothing stored".
    virtual std::unique_ptr<LineBlocks> lines(History history) = 0;
    // The lines that may hold the records of one person, in stored order: at
    // least every line whose identifier begins with idKey, maybe others too
    // (the records' decoding tells them apart). As lines() otherwise.
    virtual std::unique_ptr<LineBlocks> linesFor(History history, std::string_view idKey)
    {
        (void)idKey;
        return lines(history);
    }
    // The lines that may hold every one of the words, in stored order: at
    // least every line that holds each word somewhere, whatever the case of
    // either (Windows-1252's), maybe others too (the caller's own matching
    // decides). nullptr, or no lines at all, when none holds them; otherwise
    // as lines(). No words: every line.
    virtual std::unique_ptr<LineBlocks> linesHolding(History history, const std::vector<std::string>& words)
    {
        (void)words;
        return lines(history);
    }
    // Stores one line, a record as its encode() gives it (with its CR LF), for
    // good before it returns: once it succeeded, a crash or a power cut keeps
    // it. A failure stores nothing.
    virtual Result append(History history, const std::string& line) = 0;
    // Stores the lines in order, all for good at once, or none of them.
    virtual Result appendBatch(History history, const std::vector<std::string>& lines) = 0;
    // Removes the lines the erasure picks from both histories together, and
    // adds one entry to the erasure log (never the identifier or a name), all
    // or nothing, whatever cuts it short. Every other line stays as it was,
    // byte for byte; appends that come meanwhile wait and are kept. A failure
    // removes nothing, unless it says the erasure was cut short once under
    // way: then the store's next use finishes it (see takeNotice).
    virtual Result erase(const Erasure& erasure, ErasedCounts& removed) = 0;
    // What the store did of its own accord since it was last asked (an
    // erasure cut short that it finished or rolled back, leftovers it
    // removed), as sentences for the operator; empty when nothing.
    virtual std::string takeNotice() { return {}; }
    // Whether the store is still the one this run began with, before a
    // caller writes beside it (a ledger kept with the histories): a folder
    // store checks its folder (see checkHistoryFolder).
    virtual Result stillThere() { return Result::success(); }
    // Takes the store as it is found from here on, for a program that keeps
    // one store for its life: a folder store forgets which folder it found at
    // the path, so a drive mounted again is taken at the next use (within a
    // run, another folder at the path refuses every call).
    virtual void startRun() { }
};

// How a sentence begins that names the history: "The history data/History",
// "The history table of the database tavolin".
std::string historyNamed(const HistoryStore& store, History history);

// Why a read of the history failed, for a message that names the store:
// the reader's own reason, or that the history could not be read to its end.
std::string readFailure(const HistoryStore& store, History history, const LineBlocks& lines);

// The erasure log's entry for one erasure, with its line end:
// "2026-12-13 15:40:02","identifier",3,1
std::string erasureLogLine(const Erasure& erasure, const ErasedCounts& removed);
inline constexpr const char* ErasureLogFile = "Erasures.log";
// Beside the histories while an erasure is being put in place.
inline constexpr const char* ErasureJournalFile = "Erasure.journal";

// The histories as the files "History" and "History2" in a folder (empty: the
// current one). Appends are single durable writes under the files' write
// lock (see Files::appendDurably), so seats sharing a folder wait for each
// other; reads go a block at a time. New files are shared as the folder is
// (its group, 0660, in a group-writable folder; else 0600). An erasure that
// was cut short once under way is finished by the store's first call of any
// kind, and by any append that finds it under its lock.
//
// A folder other than the working folder must be a history folder (see
// checkHistoryFolder), the same one for the whole run: every call checks it
// first, and refuses, changing nothing, when it is not. An append marks a
// folder that holds histories without the mark.
class FolderHistoryStore : public HistoryStore {
public:
    FolderHistoryStore(Files& files, std::string folder = {});

    std::string name(History history) const override { return path(history); }
    std::unique_ptr<LineBlocks> lines(History history) override;
    Result append(History history, const std::string& line) override;
    Result appendBatch(History history, const std::vector<std::string>& lines) override;
    // Both files rewritten under their write locks with Erasure.journal (see
    // Files::rewrite), the entry going to Erasures.log beside them in the same
    // step; copies of the histories that erasures cut short left behind are
    // removed on the way.
    Result erase(const Erasure& erasure, ErasedCounts& removed) override;
    std::string takeNotice() override { return std::exchange(m_notice, {}); }
    Result stillThere() override { return checkFolder(); }
    void startRun() override
    {
        m_opened.reset();
        m_marked = false;
    }
    // A refusal of the folder (see checkHistoryFolder) as it is; any other
    // failure as for a file.
    std::string notStored(History history, const Result& result) const override;

    const std::string& folder() const { return m_folder; }
    std::string path(History history) const;
    std::string pathOf(const std::string& file) const;

private:
    // Finishes an erasure cut short, unless this store has made sure already.
    Result finishCutShort();
    // Whether the folder is still the history folder this run found.
    Result checkFolder();
    Result appendBytes(History history, const std::string& bytes);
    // Tells the operator of the erasures (their log lines) finished and the
    // copies removed.
    void noteFinished(const std::vector<std::string>& logLines);
    void noteLeftovers(std::size_t copies);

    Files& m_files;
    std::string m_folder;
    bool m_finishedCutShort = false;
    std::string m_notice;
    std::optional<FileStamp> m_opened;
    bool m_marked = false;
    // The last refusal of the folder, told as it is.
    std::string m_refused;
};

// Opens the store a History= setting names (see openHistoryStore).
using HistoryOpener = std::function<std::unique_ptr<HistoryStore>(Files& files, const std::string& setting)>;
// The store `setting` names, opened by `opener`, or without one (a program
// that keeps its histories in files only) as the folder store.
std::unique_ptr<HistoryStore> openHistoryWith(
    const HistoryOpener& opener, Files& files, const std::string& setting);

// "The file History could not be written (...).  Nothing was stored.  ..."
std::string fileNotStored(const std::string& file, const Result& result);

} // namespace tav
