#!/bin/bash
# The histories in PostgreSQL beside the folder store, on 1,000,000 records.
#
#   bench/store.sh [RUNS]
#
# Builds history_make and history_store in the Release tree (build-bench/),
# writes the made-up History of 1,000,000 records once into
# $TAV_BENCH_DIR/1m (default /tmp/tavolin-bench, shared with bench/run.sh),
# starts a private PostgreSQL server in $TAV_BENCH_DIR/pg with the test
# fixture's script (tests/store/pg-server.sh; made and filled once, kept for
# the next run, stopped at the end) and runs history_store RUNS times each
# (default 5): an identifier lookup and the "A" listing's pass on each store.
# Then the whole "A" listing through the history report form, and the history
# browser's search (browser_search: a broad "e" and a blank), on each store.
set -eu

runs=${1:-5}
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-bench"
scratch=${TAV_BENCH_DIR:-/tmp/tavolin-bench}

echo "Building the Release tree in $build ..."
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTAVOLIN_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target history_make history_store >/dev/null 2>&1
bin="$build/bench"

mkdir -p "$scratch/1m"
[ -s "$scratch/1m/History" ] || "$bin/history_make" 1000000 "$scratch/1m/History"

status=0
"$top/tests/store/pg-server.sh" start "$scratch/pg" || status=$?
[ "$status" -eq 77 ] && exit 0
[ "$status" -eq 0 ] || exit "$status"
trap '"$top/tests/store/pg-server.sh" halt "$scratch/pg"' EXIT
uri=$(cat "$scratch/pg/uri")
# The test server trades durability for speed; measure a durable one, with
# the memory an office gives its server (a quarter of it: the history fits,
# as the History file fits in the page cache).
psql "$uri" -Xq -c "ALTER SYSTEM SET fsync = on" -c "ALTER SYSTEM SET full_page_writes = on" \
    -c "ALTER SYSTEM SET shared_buffers = '512MB'" >/dev/null
"$top/tests/store/pg-server.sh" halt "$scratch/pg"
"$top/tests/store/pg-server.sh" start "$scratch/pg" >/dev/null

"$bin/history_store" "$uri" "$scratch/1m" "$runs"

# The whole "A" listing through the history report form into REPORT, on each
# store in turn: the time each run prints, medians.
cmake --build "$build" -j2 --target history_listing >/dev/null 2>&1
for run in $(seq "$runs"); do
    (cd "$scratch/1m" && "$bin/history_listing" A | awk '{ print "folder", $2 }')
    (cd "$scratch/1m" && TAV_HISTORY="$uri" "$bin/history_listing" A | awk '{ print "database", $2 }')
done | awk '
    { t[$1] = t[$1] " " $2 }
    function median(list,    n, v, i, j, x) {
        n = split(list, v, " ")
        for (i = 2; i <= n; i++)
            for (j = i; j > 1 && v[j - 1] + 0 > v[j] + 0; j--) { x = v[j]; v[j] = v[j - 1]; v[j - 1] = x }
        return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    END {
        printf "%-34s %10.3f s %10.3f s %6.2fx  %s\n", "\"A\" listing into REPORT", median(t["folder"]),
            median(t["database"]), median(t["database"]) / median(t["folder"]), "within 2x"
    }'

# The history browser's search as its background work runs it, RUNS times on
# one store of its own: the first screenful of a broad search, and the whole
# of a blank one with its peak memory.
cmake --build "$build" -j2 --target browser_search >/dev/null 2>&1
for text in e " "; do
    (cd "$scratch/1m" && "$bin/browser_search" "$text" "$runs" | sed "s/^/folder   \"$text\": /")
    (cd "$scratch/1m" && TAV_HISTORY="$uri" "$bin/browser_search" "$text" "$runs" | sed "s/^/database \"$text\": /")
done
