/*
 * Copies the records of one history store into another and reports on the copy. copyHistory first
 * counts how many times each line already stands in the target. It then walks the source: lines
 * that decode to no record are left out, a line the target already holds uses up one of its
 * counted copies, and every other line is appended in batches of BatchSize. runHistoryCopy opens
 * both stores and probes each history's first line, so that an unreadable end stops everything
 * before anything is written. It then copies each history with an optional progress bar and prints
 * a summary for each. runHistoryInit marks a folder as a history folder.
 */
#include "batch/HistoryCopy.h"

#include "batch/BatchCommands.h"
#include "batch/ImportProgress.h"
#include "platform/Counts.h"
#include "platform/HistoryFolder.h"
#include "records/ExpandedRecord.h"
#include "records/HistoryRecord.h"
#include "store/HistoryStores.h"

#include <chrono>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tav {
namespace {

    // A line without its line end.
    std::string_view bare(std::string_view line)
    {
        // Strips any run of trailing CR and LF, so "abc\r\n" becomes "abc" and a bare "\r\n"
        // becomes empty.
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.remove_suffix(1);
        return line;
    }

    bool holdsRecord(History history, std::string_view line)
    {
        // A line counts as a record only when the decoder of its own history accepts it; the
        // caller counts every other line as damaged.
        return history == History::Primary ? HistoryRecord::decode(line).has_value()
                                           : ExpandedRecord::decode(line).has_value();
    }

    // Every line of a history by how often it stands there.
    std::unordered_map<std::string, std::size_t> heldLines(HistoryStore& store, History history, Result& read)
    {
        // Keyed by the whole line, with the count of its repetitions, so that a record the target
        // holds twice can match twice.
        std::unordered_map<std::string, std::size_t> held;
        auto lines = store.lines(history);
        // A history the store does not hold yet gives an empty tally, and everything in the source
        // is then copied.
        if (!lines)
            return held;
        forEachLine(*lines, [&held](std::string_view line) {
            if (!line.empty())
                ++held[std::string(line)];
            return true;
        });
        // A read cut short leaves the tally partial; setting read makes the caller stop rather
        // than store lines that may stand in the part not read.
        if (lines->failed())
            read = Result::failure(readFailure(store, history, *lines) + " Nothing more was copied.");
        return held;
    }

    constexpr std::size_t BatchSize = 1000;

} // namespace

Result copyHistory(HistoryStore& from, HistoryStore& to, History history, CopyCounts& counts,
    const std::function<void(std::size_t read)>& progress)
{
    Result result = Result::success();
    // The tally must be complete before any source line is stored, so a failure here returns
    // before the source is even opened.
    std::unordered_map<std::string, std::size_t> held = heldLines(to, history, result);
    if (!result)
        return result;
    auto lines = from.lines(history);
    // A source without this history leaves nothing to copy: success with all counts at zero.
    if (!lines)
        return result;
    std::vector<std::string> batch;
    // Flushes the pending batch into the target. On failure it keeps the error in result and
    // returns false, which the walk's callback hands back. counts.copied grows only by batches
    // that were actually stored.
    auto store = [&] {
        if (batch.empty())
            return true;
        if (Result stored = to.appendBatch(history, batch); !stored) {
            result = stored;
            return false;
        }
        counts.copied += batch.size();
        batch.clear();
        return true;
    };
    std::size_t read = 0;
    forEachLine(*lines, [&](std::string_view line) {
        ++read;
        // progress runs once every 1024 lines read and once more at the end, so a long copy
        // redraws rarely.
        if (progress && read % 1024 == 0)
            progress(read);
        line = bare(line);
        if (line.empty())
            return true;
        if (!holdsRecord(history, line)) {
            ++counts.damaged;
            return true;
        }
        // Example: the target holds line X once and the source holds it twice. The first X takes
        // the tally from 1 to 0 and counts as present; the second is appended. The target ends
        // with X twice, and a rerun finds both present.
        if (auto it = held.find(std::string(line)); it != held.end() && it->second > 0) {
            --it->second;
            ++counts.present;
            return true;
        }
        // Stored lines get a CR LF end, whatever the source's line ends were.
        batch.push_back(std::string(line) + "\r\n");
        // A full batch is stored at once; otherwise the walk goes on collecting.
        return batch.size() < BatchSize || store();
    });
    // A failed batch is reported first, then a source read cut short. Both return before the last
    // partial batch is stored, so those lines stay out until a rerun.
    if (!result)
        return result;
    if (lines->failed())
        return Result::failure(readFailure(from, history, *lines));
    // Stores the last batch, which holds fewer than BatchSize lines.
    if (!store())
        return result;
    if (progress)
        progress(read);
    return result;
}

std::size_t countLines(HistoryStore& store, History history)
{
    std::size_t count = 0;
    // A history the store lacks counts as 0. Every line the walk yields is counted, blank ones
    // included.
    if (auto lines = store.lines(history))
        forEachLine(*lines, [&count](std::string_view) {
            ++count;
            return true;
        });
    return count;
}

std::string copySummary(History history, const CopyCounts& counts)
{
    std::string text = std::string(historyFileName(history)) + ": " + counted(counts.copied, "record")
        + " copied, " + grouped(counts.present) + " already there";
    if (counts.damaged > 0)
        text += ", " + counted(counts.damaged, "damaged line") + " left out";
    return text + ".";
}

int runHistoryCopy(const std::string& from, const std::string& to, const BatchPorts& ports, std::ostream& out,
    std::ostream& err, bool terminal)
{
    auto open = [&ports](const std::string& named) {
        // "." is handed to openStore as an empty name.
        return openStore(ports, named == "." ? std::string() : named);
    };
    const std::unique_ptr<HistoryStore> source = open(from);
    const std::unique_ptr<HistoryStore> target = open(to);
    // Both ends must be readable before anything is stored: a target that
    // cannot be read would look empty, and everything would be stored twice.
    bool any = false;
    // Reading the first line of each history is enough to find a store that cannot be read at all,
    // before either end is written.
    for (HistoryStore* store : {source.get(), target.get()})
        for (History history : BothHistories)
            if (auto lines = store->lines(history)) {
                (void)lines->next();
                if (lines->failed()) {
                    tellNotice(*store, err);
                    err << "tavolin: " << readFailure(*store, history, *lines) << " Nothing was copied.\n";
                    return 2;
                }
                // any turns true only for a history the source holds; the target may hold none.
                any = any || store == source.get();
            }
    tellNotice(*source, err);
    tellNotice(*target, err);
    if (!any) {
        // The store's own name: the setting may be a URI with a password.
        err << "tavolin: there is no history in " << source->name(History::Primary) << " or "
            << source->name(History::Expanded) << " to copy\n";
        return 2;
    }
    for (History history : BothHistories) {
        CopyCounts counts;
        // The total costs a full extra pass over the source, so it is counted only when a bar is
        // drawn; a total of 0 means no bar is drawn.
        const std::size_t total = terminal ? countLines(*source, history) : 0;
        const auto started = std::chrono::steady_clock::now();
        bool drawn = false;
        auto progress = [&](std::size_t read) {
            if (!terminal || total == 0)
                return;
            const double elapsed
                = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            err << '\r' << historyFileName(history) << ' '
                << progressBar(read, total, elapsed, "lines", counts.damaged, "damaged") << "\033[K"
                << std::flush;
            drawn = true;
        };
        const Result copied = copyHistory(*source, *target, history, counts, progress);
        // The bar is erased so the summary starts on a clean line.
        if (drawn)
            err << "\r\033[K";
        // The summary is printed even when the copy failed, to show what was stored before the
        // error; a failure stops before the next history.
        out << copySummary(history, counts) << '\n';
        if (!copied) {
            err << "tavolin: " << copied.error() << '\n';
            return 2;
        }
    }
    return 0;
}

int runHistoryInit(const std::string& folder, const BatchPorts& ports, std::ostream& out, std::ostream& err)
{
    // A database name is refused before anything on disk is touched.
    if (namesDatabase(folder)) {
        err << "tavolin: a database needs no mark: its tables are made as it is first used\n";
        return 2;
    }
    bool existed = false;
    if (Result marked = markHistoryFolder(ports.files, folder, existed); !marked) {
        err << "tavolin: " << marked.error() << "; nothing was changed\n";
        return 2;
    }
    const std::string named = isWorkingFolder(folder) ? "The current folder" : folder;
    // existed, set by markHistoryFolder, only picks the wording; both cases return 0.
    out << named << (existed ? " is a history folder already.\n" : " is now a history folder.\n");
    return 0;
}

} // namespace tav
