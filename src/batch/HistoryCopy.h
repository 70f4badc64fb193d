#pragma once

#include "platform/HistoryStore.h"
#include "platform/Result.h"

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>

namespace tav {

struct BatchPorts;

// What a copy of one history did.
struct CopyCounts {
    std::size_t copied = 0;
    // Records the target held already, each as often as the source does.
    std::size_t present = 0;
    // Lines of the source that hold no record, left out.
    std::size_t damaged = 0;
};

// Copies the records of one history that the target lacks, in stored order,
// a batch at a time. A record counts as held by the target as many times as
// the target holds its line: a record the source holds twice ends up twice
// in the target, and a second copy adds nothing. progress is told how many
// of the source's lines were read so far. A failure to read the source or to
// store a batch ends the copy; what was stored before stays, and running it
// again goes on from there.
Result copyHistory(HistoryStore& from, HistoryStore& to, History history, CopyCounts& counts,
    const std::function<void(std::size_t read)>& progress = {});

// How many lines a history holds; 0 when it holds none or cannot be read.
std::size_t countLines(HistoryStore& store, History history);

// "History: 3 records copied, 1 already there, 1 damaged line left out."
std::string copySummary(History history, const CopyCounts& counts);

// `tavolin history copy FROM TO`: each is a store as Win.ini's History= names
// it ("." for the current folder). Both histories are copied; with
// `terminal`, a progress bar is drawn on err meanwhile. 0 when done, 2 on an
// error or when FROM holds no history at all.
int runHistoryCopy(const std::string& from, const std::string& to, const BatchPorts& ports, std::ostream& out,
    std::ostream& err, bool terminal);

// `tavolin history init FOLDER`: makes FOLDER a history folder (see
// markHistoryFolder), making the folder first when it is not there. 0 when
// it is one (or was already), 2 when it cannot be made one or names a
// database, which needs no mark.
int runHistoryInit(const std::string& folder, const BatchPorts& ports, std::ostream& out, std::ostream& err);

} // namespace tav
