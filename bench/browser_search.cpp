// The history browser's search as its background work runs it, over
// ./History or over the store that the environment's TAV_HISTORY names as
// Win.ini's History= would (a folder or a postgresql:// URI).
//
//   browser_search TEXT [RUNS]
//
// Searches for TEXT (" " lists every evaluation) RUNS times (default 1) on a
// store of its own opened once, as the browser's is, and prints the medians
// of the time until the first screenful of matches was handed out and until
// the whole list was found and sorted, how many were found, and the peak
// resident memory of the process.

#include "BenchPorts.h"
#include "records/EvaluationSearch.h"
#include "store/HistoryStores.h"

#include <algorithm>
#include <cstdlib>
#include <sys/resource.h>

using namespace tav;
using namespace tav::bench;

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: browser_search TEXT [RUNS]\n");
        return 2;
    }
    const EvaluationSearch search(argv[1]);
    const int runs = argc == 3 ? std::max(1, std::atoi(argv[2])) : 1;
    const char* setting = std::getenv("TAV_HISTORY");
    DiskFiles files;
    const std::unique_ptr<HistoryStore> store = openHistoryStore(files, setting ? setting : "");

    std::vector<double> first;
    std::vector<double> whole;
    std::size_t found = 0;
    for (int run = 0; run < runs; ++run) {
        const auto start = Stopwatch::now();
        SearchWatch watch;
        watch.cancelled = [] { return false; };
        watch.firstFound
            = [&](const FoundEvaluations&) { first.push_back(secondsBetween(start, Stopwatch::now())); };
        const SearchResult result = findEvaluations(*store, History::Primary, search, watch);
        whole.push_back(secondsBetween(start, Stopwatch::now()));
        if (result.failed) {
            std::fprintf(stderr, "browser_search: %s\n", result.error.c_str());
            return 1;
        }
        found = result.found.size();
    }
    std::printf("first screenful %.1f ms, whole list %.3f s, %zu found, peak %.1f MB\n",
        first.empty() ? -1.0 : median(first) * 1e3, median(whole), found, peakMegabytes());
    return 0;
}
