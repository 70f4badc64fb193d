#!/bin/bash
# The PostgreSQL store at an office's size beside the folder store, on the
# 1,000,000 records of bench/run.sh.
#
#   bench/store-office.sh [RUNS]
#
# Builds the program and the drivers it needs in the Release tree (build-bench/
# beside the sources, or the tree $TAV_BENCH_BUILD names), writes the made-up
# History once into $TAV_BENCH_DIR/1m (default /tmp/tavolin-bench, shared with
# bench/run.sh and bench/store.sh), starts the private server of bench/store.sh
# in $TAV_BENCH_DIR/pg (fsync on, 512 MB of shared buffers) and fills it once
# with history_store (the owner's first use adds the trigram index). Then
# RUNS times (default 5), each store in turn, under /usr/bin/time -v:
#
#   find NAME         tavolin find NAME in the History's folder, and with
#                     Win.ini's History= naming the database
#   first matches     store_search: the first line that holds the name's
#                     longest word, and the last, as the search's scan meets them
#   erase --before    tavolin erase --before 1998-01-01 --yes on a copy: of the
#                     History file, and a database made from the filled one
#
# and once, the time the trigram index takes to build over the million rows
# (REINDEX), as an office whose database is brought to this version waits.
# Prints the medians of wall-clock time and of peak resident memory.
set -eu

runs=${1:-5}
top=$(cd "$(dirname "$0")/.." && pwd)
build=${TAV_BENCH_BUILD:-$top/build-bench}
scratch=${TAV_BENCH_DIR:-/tmp/tavolin-bench}
before=1998-01-01

echo "Building in $build ..."
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTAVOLIN_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target tavolin history_make history_store store_search >/dev/null
bin="$build/bench"

mkdir -p "$scratch/1m"
[ -s "$scratch/1m/History" ] || "$bin/history_make" 1000000 "$scratch/1m/History"
name=$(sed -n '500000p' "$scratch/1m/History" | cut -d, -f10 | tr -d '"')
word=$(echo "$name" | tr ' ' '\n' | awk '{ print length, $0 }' | sort -rn | head -n 1 | cut -d' ' -f2)

status=0
"$top/tests/store/pg-server.sh" start "$scratch/pg" || status=$?
[ "$status" -eq 77 ] && exit 0
[ "$status" -eq 0 ] || exit "$status"
trap '"$top/tests/store/pg-server.sh" halt "$scratch/pg"' EXIT
uri=$(cat "$scratch/pg/uri")
export PGOPTIONS="-c client_min_messages=warning"
psql "$uri" -Xq -c "ALTER SYSTEM SET fsync = on" -c "ALTER SYSTEM SET full_page_writes = on" \
    -c "ALTER SYSTEM SET shared_buffers = '512MB'" >/dev/null
"$top/tests/store/pg-server.sh" halt "$scratch/pg"
"$top/tests/store/pg-server.sh" start "$scratch/pg" >/dev/null
echo "Filling the database (once) ..."
"$bin/history_store" "$uri" "$scratch/1m" 1 >"$scratch/store-fill.txt"
grep '^filled' "$scratch/store-fill.txt" || true

# The seat whose Win.ini names the database.
seat="$scratch/seat"
mkdir -p "$seat"
printf '[Tavolin]\r\nHistory=%s\r\n' "$uri" >"$seat/Win.ini"

results="$scratch/office.txt"
: >"$results"
# measure LABEL FOLDER COMMAND...: one run in FOLDER; appends "LABEL wall kB".
measure() {
    local label=$1 folder=$2
    shift 2
    local stats="$scratch/time.txt" timing="$scratch/timing.txt"
    local TIMEFORMAT='%3R'
    if ! { time (cd "$folder" && /usr/bin/time -v -o "$stats" "$@" >"$scratch/out.txt" 2>"$scratch/err.txt"); } \
        2>"$timing"; then
        echo "failed: $*" >&2
        cat "$scratch/err.txt" >&2
        exit 1
    fi
    awk -v label="$label" -v wall="$(cat "$timing")" '
        /Maximum resident set size/ { rss = $NF }
        END { printf "%s %s %d\n", label, wall, rss }' "$stats" >>"$results"
}

for run in $(seq "$runs"); do
    echo "Run $run of $runs ..."
    measure findFolder "$scratch/1m" "$build/tavolin" find "$name"
    measure findDatabase "$scratch/1m" env windir="$seat/" "$build/tavolin" find "$name"

    rm -rf "$scratch/erase"
    mkdir -p "$scratch/erase"
    cp "$scratch/1m/History" "$scratch/erase/History"
    measure eraseFolder "$scratch/erase" "$build/tavolin" erase --before "$before" --yes
    psql "$uri" -Xq -c "DROP DATABASE IF EXISTS tavolin_erase" -c "CREATE DATABASE tavolin_erase TEMPLATE tavolin"
    erased=$(echo "$uri" | sed -E "s|^(postgresql://[^/]*/)[^?]*|\1tavolin_erase|")
    measure eraseDatabase "$scratch/erase" "$build/tavolin" erase --before "$before" --yes --store "$erased"
    psql "$uri" -Xq -c "DROP DATABASE tavolin_erase"
done
"$bin/store_search" "$uri" "$scratch/1m" "$word" "$runs" >"$scratch/search.txt"

indexing=$(psql "$uri" -XAt -c '\timing on' -c 'REINDEX INDEX history_line_words' | awk '/^Time:/ { print $2 / 1000 }')
sizes=$(psql "$uri" -XAt -c "SELECT pg_size_pretty(pg_relation_size('history')) || ' of rows, '
    || pg_size_pretty(pg_relation_size('history_line_words')) || ' of trigram index'")

echo
echo "History: $(wc -l <"$scratch/1m/History") records; find \"$name\"; erase --before $before; $runs runs, medians."
echo "The database: $sizes; the index builds over every row in $indexing s."
echo
awk '
    { wall[$1] = wall[$1] " " $2; rss[$1] = rss[$1] " " $3 }
    function median(list,    n, v, i, j, t) {
        n = split(list, v, " ")
        for (i = 2; i <= n; i++)
            for (j = i; j > 1 && v[j - 1] + 0 > v[j] + 0; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
        return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    function row(work, folder, database) {
        printf "%-20s %9.3f s %9.3f s %6.2fx %9.1f MB %9.1f MB\n", work, median(wall[folder]),
            median(wall[database]), median(wall[database]) / median(wall[folder]), median(rss[folder]) / 1024,
            median(rss[database]) / 1024
    }
    END {
        printf "%-20s %11s %11s %7s %12s %12s\n", "work", "folder", "PostgreSQL", "ratio", "folder mem", "PG mem"
        row("find NAME", "findFolder", "findDatabase")
        row("erase --before", "eraseFolder", "eraseDatabase")
    }' "$results"
echo
echo "A search's scan on each store (store_search):"
sed 's/^/  /' "$scratch/search.txt"
