// The histories in PostgreSQL beside the folder store, on the same History.
//
//   history_store URI FOLDER [RUNS]
//
// FOLDER holds a History (history_make's); the database the URI names is
// filled with the same lines unless it holds them already (appendBatch, a
// thousand lines a transaction, as the import sends them). Then, for each
// store, RUNS times (default 5): the lookup of the identifier in the middle
// of the file (the response form's findPerson, the last record winning,
// through linesFor) and the pass of the "A" listing (every line of lines()
// decoded with forEachHistoryRecord). Prints the medians.

#include "BenchPorts.h"
#include "store/PgConnection.h"
#include "store/PostgresHistoryStore.h"

#include <algorithm>
#include <cstdlib>
#include <sys/resource.h>

namespace {

using namespace tav;
using namespace tav::bench;

long storedRecords(const std::string& uri)
{
    // The store makes the tables on its first call if need be.
    (void)PostgresHistoryStore(uri).linesFor(History::Primary, "000000000");
    PgConnection connection(uri);
    Result outcome = connection.open();
    PgResult count(nullptr, PQclear);
    if (outcome)
        count = connection.query("SELECT count(*) FROM history", {}, outcome);
    if (!outcome) {
        std::fprintf(stderr, "history_store: %s\n", outcome.error().c_str());
        std::exit(1);
    }
    return std::atol(PQgetvalue(count.get(), 0, 0));
}

// Copies FOLDER/History into the store a batch at a time; the lines it copied.
long fill(HistoryStore& from, HistoryStore& to)
{
    constexpr std::size_t Batch = 1000;
    auto lines = from.lines(History::Primary);
    std::vector<std::string> batch;
    long copied = 0;
    auto send = [&] {
        if (Result stored = to.appendBatch(History::Primary, batch); !stored) {
            std::fprintf(stderr, "history_store: %s\n", stored.error().c_str());
            std::exit(1);
        }
        copied += static_cast<long>(batch.size());
        batch.clear();
    };
    forEachLine(*lines, [&](std::string_view line) {
        batch.push_back(std::string(line) + "\r\n");
        if (batch.size() == Batch)
            send();
        return true;
    });
    if (!batch.empty())
        send();
    return copied;
}

// The identifier of the record in the middle of the history.
std::string middleIdentifier(HistoryStore& store, long records)
{
    long seen = 0;
    std::string id;
    auto lines = store.lines(History::Primary);
    forEachHistoryRecord(*lines, [&](const HistoryRecord& record) {
        if (++seen == records / 2)
            id = record.PersonId;
    });
    return id;
}

struct Figures {
    double firstLookup = 0;
    std::vector<double> lookups;
    std::vector<double> listings;
    std::string found;
    long listed = 0;
};

// One lookup and one listing pass on the store, timed into figures.
void measure(HistoryStore& store, const std::string& id, Figures& figures)
{
    auto start = Stopwatch::now();
    const auto found = findPerson(store, id, PersonMatch::Last);
    figures.lookups.push_back(secondsBetween(start, Stopwatch::now()));
    figures.found = found ? found->PersonName : "(nobody)";
    start = Stopwatch::now();
    long records = 0;
    auto lines = store.lines(History::Primary);
    const std::size_t damaged = forEachHistoryRecord(*lines, [&](const HistoryRecord&) { ++records; });
    figures.listings.push_back(secondsBetween(start, Stopwatch::now()));
    if (damaged || lines->failed()) {
        std::fprintf(stderr, "history_store: the listing met %zu damaged lines%s\n", damaged,
            lines->failed() ? " and failed" : "");
        std::exit(1);
    }
    figures.listed = records;
}

double firstLookup(HistoryStore& store, const std::string& id)
{
    const auto start = Stopwatch::now();
    (void)findPerson(store, id, PersonMatch::Last);
    return secondsBetween(start, Stopwatch::now());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: history_store URI FOLDER [RUNS]\n");
        return 2;
    }
    const std::string uri = argv[1];
    const std::string folder = argv[2];
    const int runs = argc == 4 ? std::max(1, std::atoi(argv[3])) : 5;
    DiskFiles files;
    auto openFolder = [&]() -> std::unique_ptr<HistoryStore> {
        return std::make_unique<FolderHistoryStore>(files, folder);
    };
    auto openDatabase
        = [&]() -> std::unique_ptr<HistoryStore> { return std::make_unique<PostgresHistoryStore>(uri); };

    auto folderStore = openFolder();
    long records = 0;
    {
        auto lines = folderStore->lines(History::Primary);
        if (!lines) {
            std::fprintf(stderr, "history_store: no History in %s\n", folder.c_str());
            return 1;
        }
        forEachLine(*lines, [&](std::string_view) {
            ++records;
            return true;
        });
    }
    const long held = storedRecords(uri);
    if (held != records) {
        if (held != 0) {
            std::fprintf(stderr,
                "history_store: the database holds %ld records, History %ld: give it an empty one\n", held,
                records);
            return 1;
        }
        auto database = openDatabase();
        const auto start = Stopwatch::now();
        const long copied = fill(*folderStore, *database);
        const double seconds = secondsBetween(start, Stopwatch::now());
        std::printf("filled %ld records into PostgreSQL in %.1f s (%.0f records a second, a transaction a "
                    "thousand)\n",
            copied, seconds, static_cast<double>(copied) / seconds);
    }
    const std::string id = middleIdentifier(*folderStore, records);

    // The stores take turns, so that a machine busy with something else
    // weighs on both alike.
    Figures onFolder;
    Figures onDatabase;
    auto database = openDatabase();
    onFolder.firstLookup = firstLookup(*openFolder(), id);
    onDatabase.firstLookup = firstLookup(*database, id);
    for (int run = 0; run < runs; ++run) {
        measure(*folderStore, id, onFolder);
        measure(*database, id, onDatabase);
    }
    if (onFolder.found != onDatabase.found || onFolder.listed != onDatabase.listed) {
        std::fprintf(stderr, "history_store: the stores differ: %s, %ld records against %s, %ld records\n",
            onFolder.found.c_str(), onFolder.listed, onDatabase.found.c_str(), onDatabase.listed);
        return 1;
    }
    const double folderLookup = median(onFolder.lookups);
    const double databaseLookup = median(onDatabase.lookups);
    const double folderListing = median(onFolder.listings);
    const double databaseListing = median(onDatabase.listings);

    std::printf("History: %ld records; identifier %s (%s); %d runs each, medians\n\n", records, id.c_str(),
        onFolder.found.c_str(), runs);
    std::printf("%-34s %12s %12s %7s  %s\n", "work", "folder", "PostgreSQL", "ratio", "target");
    std::printf("%-34s %9.2f ms %9.2f ms %6.2fx  %s\n", "lookup, the first on a new store",
        onFolder.firstLookup * 1000, onDatabase.firstLookup * 1000,
        onDatabase.firstLookup / onFolder.firstLookup, "(connects first)");
    std::printf("%-34s %9.2f ms %9.2f ms %6.2fx  %s\n", "lookup", folderLookup * 1000, databaseLookup * 1000,
        databaseLookup / folderLookup, "< 10 ms in PostgreSQL");
    std::printf("%-34s %10.3f s %10.3f s %6.2fx  %s\n", "\"A\" listing pass", folderListing, databaseListing,
        databaseListing / folderListing, "<= 2.0x the folder");
    std::printf("\nPeak memory of the whole run (both stores, every pass): %.1f MB\n", peakMegabytes());
    return 0;
}
