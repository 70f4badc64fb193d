// Writes a made-up History for the benchmarks.
//
//   history_make RECORDS FILE
//
// The same RECORDS give the same file: about 84 bytes a record.

#include "BenchPorts.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: history_make RECORDS FILE\n");
        return 2;
    }
    tav::bench::writeHistory(argv[2], std::atol(argv[1]));
    return 0;
}
