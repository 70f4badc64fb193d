// The first matches of a search on the folder store and on PostgreSQL, on
// the same History.
//
//   store_search URI FOLDER WORD [RUNS]
//
// FOLDER holds a History, and the database the URI names the same lines
// (bench/store-office.sh fills it). For each store, RUNS times (default 5),
// the stores taking turns: the time until the search's scan meets the first
// line that holds WORD among the lines linesHolding() hands out (the first
// matches a list can show) and until it has read them all; and the same on
// PostgreSQL over every line (lines(), as searches read it before the server
// picked the lines). The three must find as many lines. Prints the medians.

#include "BenchPorts.h"
#include "records/EvaluationSearch.h"
#include "store/PostgresHistoryStore.h"

#include <algorithm>
#include <cstdlib>

namespace {

using namespace tav;
using namespace tav::bench;

struct Figures {
    std::vector<double> first;
    std::vector<double> all;
    long found = 0;
};

void measure(HistoryStore& store, const WordFinder& word, bool everyLine, Figures& figures)
{
    const auto start = Stopwatch::now();
    auto lines
        = everyLine ? store.lines(History::Primary) : store.linesHolding(History::Primary, {word.word()});
    long found = 0;
    double first = -1;
    if (lines) {
        for (std::string_view run = lines->next(); !run.empty(); run = lines->next()) {
            for (std::size_t hit = word.find(run); hit != std::string_view::npos;) {
                if (++found == 1)
                    first = secondsBetween(start, Stopwatch::now());
                const std::size_t end = run.find('\n', hit);
                hit = end == std::string_view::npos ? end : word.find(run, end + 1);
            }
        }
        if (lines->failed()) {
            std::fprintf(stderr, "store_search: %s\n", lines->error().c_str());
            std::exit(1);
        }
    }
    figures.all.push_back(secondsBetween(start, Stopwatch::now()));
    figures.first.push_back(first < 0 ? figures.all.back() : first);
    figures.found = found;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: store_search URI FOLDER WORD [RUNS]\n");
        return 2;
    }
    const int runs = argc == 5 ? std::max(1, std::atoi(argv[4])) : 5;
    DiskFiles files;
    FolderHistoryStore folder(files, argv[2]);
    PostgresHistoryStore database(argv[1]);
    const WordFinder word(argv[3]);
    Figures onFolder;
    Figures onDatabase;
    Figures onEveryLine;
    for (int run = 0; run < runs; ++run) {
        measure(folder, word, false, onFolder);
        measure(database, word, false, onDatabase);
        measure(database, word, true, onEveryLine);
    }
    if (onFolder.found != onDatabase.found || onFolder.found != onEveryLine.found) {
        std::fprintf(stderr,
            "store_search: the folder finds %ld lines, the database %ld, and %ld in every line\n",
            onFolder.found, onDatabase.found, onEveryLine.found);
        return 1;
    }
    std::printf("\"%s\": %ld lines hold it; %d runs each, medians\n\n", argv[3], onFolder.found, runs);
    std::printf("%-14s %12s %12s %16s\n", "", "folder", "PostgreSQL", "PG, every line");
    std::printf("%-14s %9.1f ms %9.1f ms %13.1f ms\n", "first match", median(onFolder.first) * 1000,
        median(onDatabase.first) * 1000, median(onEveryLine.first) * 1000);
    std::printf("%-14s %9.1f ms %9.1f ms %13.1f ms\n", "every match", median(onFolder.all) * 1000,
        median(onDatabase.all) * 1000, median(onEveryLine.all) * 1000);
    return 0;
}
