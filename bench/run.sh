#!/bin/bash
# Measures the program against the floor of each piece of work it shares with
# a plain tool, and prints a table of medians.
#
#   bench/run.sh [RUNS]
#
# Builds the program and the drivers of bench/ in a Release tree (build-bench/
# beside the sources), writes a made-up History of 1,000,000 records (and one
# of 1,000) once into a scratch folder ($TAV_BENCH_DIR, default
# /tmp/tavolin-bench; kept for the next run), then runs every pair RUNS times
# (default 5), program and floor in turn, each under /usr/bin/time -v:
#
#   identifier lookup      history_lookup ID        grep -F -c ID History
#   "A" listing            history_listing A        awk (bench/listing.awk)
#   pattern listing        history_listing G3L*E2U* awk (bench/listing.awk)
#   find a name            tavolin find NAME        grep -i -F -c NAME History
#   history browser        browser_open NAME, e, " "  (under 1 s; first matches under
#                                                   200 ms; 50 MB, 200 MB)
#   browser's search       browser_search e, " "    (first screenful under 200 ms)
#   viewer on "A"          viewer_open A            (under 1 s, under 64 MB)
#   headless "A" listing   tavolin --headless       awk (listing.awk), then
#                                                   awk (viewer-lines.awk)
#   standard report, PDF   tavolin --headless --pdf tavolin --headless (transcript)
#   start-up               startup_window tavolin   startup_window minimal
#
# Times are wall-clock medians; "cpu" compares the medians of user plus system
# time (both timed by bash to the millisecond, /usr/bin/time rounds to 10 ms);
# memory is the median peak resident set size that /usr/bin/time reports. The
# ratio is program over floor. The Qt drivers run offscreen.
set -eu

runs=${1:-5}
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-bench"
scratch=${TAV_BENCH_DIR:-/tmp/tavolin-bench}
pattern='G3L*E2U*'

echo "Building the Release tree in $build ..."
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTAVOLIN_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target tavolin tavolin-desktop history_make history_lookup history_listing viewer_open \
    startup_window browser_open browser_search >/dev/null
bin="$build/bench"

mkdir -p "$scratch/1m" "$scratch/1k" "$scratch/work"
[ -s "$scratch/1m/History" ] || "$bin/history_make" 1000000 "$scratch/1m/History"
[ -s "$scratch/1k/History" ] || "$bin/history_make" 1000 "$scratch/1k/History"
# A person in the middle of the file; the whole file is read all the same,
# since the last of his records wins.
id=$(sed -n '500000p' "$scratch/1m/History" | cut -c2-10)
# That person's name, for `find`.
name=$(sed -n '500000p' "$scratch/1m/History" | cut -d, -f10 | tr -d '"')
results="$scratch/results.txt"
: >"$results"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$scratch/runtime}"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# measure LABEL FOLDER COMMAND...: one run in FOLDER; appends "LABEL wall cpu kB".
measure() {
    local label=$1 folder=$2
    shift 2
    local stats="$scratch/time.txt" timing="$scratch/timing.txt"
    local TIMEFORMAT='%3R %3U %3S'
    if ! { time (cd "$folder" && /usr/bin/time -v -o "$stats" "$@" >"$scratch/out.txt" 2>"$scratch/err.txt"); } \
        2>"$timing"; then
        echo "failed: $*" >&2
        cat "$scratch/err.txt" >&2
        exit 1
    fi
    read -r wall user sys <"$timing"
    awk -v label="$label" -v wall="$wall" -v cpu="$(echo "$user $sys" | awk '{ print $1 + $2 }')" '
        /Maximum resident set size/ { rss = $NF }
        END { printf "%s %s %s %d\n", label, wall, cpu, rss }' "$stats" >>"$results"
}

# Each pair: program then floor, RUNS times.
for run in $(seq "$runs"); do
    echo "Run $run of $runs ..."
    measure lookup "$scratch/1m" "$bin/history_lookup" "$id"
    measure grep "$scratch/1m" grep -F -c "$id" History
    measure lookup-1k "$scratch/1k" "$bin/history_lookup" "$id"

    measure listA "$scratch/1m" "$bin/history_listing" A
    measure awkA "$scratch/1m" sh -c 'awk -v PATTERN=A -f "$1" History >REPORT.awk' sh "$top/bench/listing.awk"
    measure listA-1k "$scratch/1k" "$bin/history_listing" A
    measure listP "$scratch/1m" "$bin/history_listing" "$pattern"
    measure awkP "$scratch/1m" sh -c 'awk -v PATTERN="$2" -f "$1" History >REPORT.awk' sh \
        "$top/bench/listing.awk" "$pattern"
    measure listP-1k "$scratch/1k" "$bin/history_listing" "$pattern"

    measure find "$scratch/1m" "$build/tavolin" find "$name"
    measure grepName "$scratch/1m" grep -i -F -c "$name" History
    measure findAll "$scratch/1m" "$build/tavolin" find ""
    # The browser's window: typing a name, a broad "e" and a blank (every
    # record); the times after the search's pause, and the longest the
    # window's event loop stood still meanwhile.
    for search in name:"$name" broad:e all:" "; do
        measure "browser-${search%%:*}" "$scratch/1m" "$bin/browser_open" "${search#*:}"
        awk -v label="browser-${search%%:*}" '{
            for (i = 1; i <= NF; i++) {
                if ($i == "open") print label "-open", $(i + 1), 0, 0
                if ($i == "matches") print label "-first", $(i + 1) / 1000, 0, 0
                if ($i == "list" && !whole++) print label "-whole", $(i + 1), 0, 0
                if ($i == "stall") print label "-stall", $(i + 1) / 1000, 0, 0
            } }' "$scratch/out.txt" >>"$results"
    done
    # The search alone, as the browser's background work runs it.
    for search in broad:e all:" "; do
        measure "search-${search%%:*}" "$scratch/1m" "$bin/browser_search" "${search#*:}"
        awk -v label="search-${search%%:*}" '{
            for (i = 1; i <= NF; i++) {
                if ($i == "screenful") print label "-first", $(i + 1) / 1000, 0, 0
                if ($i == "list" && !whole++) print label "-whole", $(i + 1), 0, 0
            } }' "$scratch/out.txt" >>"$results"
    done

    # The whole headless run: the forms list every record into REPORT and the
    # transcript shows each of its lines; the floor writes the same lines
    # and reads them back as "| " lines.
    measure headlessA "$scratch/1m" "$build/tavolin" --headless "$top/bench/history-listing.script"
    measure awkHeadlessA "$scratch/1m" sh -c 'awk -v PATTERN=A -f "$1/listing.awk" History >REPORT.awk &&
        awk -f "$1/viewer-lines.awk" REPORT.awk' sh "$top/bench"

    measure viewer "$scratch/1m" "$bin/viewer_open" A
    grep -o 'viewer open [0-9.]* s' "$scratch/out.txt" | awk '{ print "viewer-open", $3, 0, 0 }' >>"$results"
    grep -o 'scroll step [0-9.]* ms' "$scratch/out.txt" | awk '{ print "viewer-scroll", $3 / 1000, 0, 0 }' \
        >>"$results"

    rm -rf "$scratch/work/"*
    mkdir -p "$scratch/work/pdf"
    measure pdf "$scratch/work" "$build/tavolin" --headless "$top/bench/standard-report.script" --pdf pdf
    rm -rf "$scratch/work/"*
    measure transcript "$scratch/work" "$build/tavolin" --headless "$top/bench/standard-report.script"

    rm -rf "$scratch/work/"*
    measure startup "$scratch/work" "$bin/startup_window" tavolin
    measure minimal "$scratch/work" "$bin/startup_window" minimal
done

# The listing writes what the awk floor writes, but for the time of day.
(cd "$scratch/1m" && "$bin/history_listing" A REPORT.program >/dev/null &&
    awk -v PATTERN=A -f "$top/bench/listing.awk" History >REPORT.awk &&
    sed 2d REPORT.program >REPORT.program.rest && sed 2d REPORT.awk >REPORT.awk.rest)
if cmp -s "$scratch/1m/REPORT.program.rest" "$scratch/1m/REPORT.awk.rest"; then
    same="the same bytes"
else
    same="DIFFERENT bytes"
fi
rm -f "$scratch/1m/REPORT"*

records=$(wc -l <"$scratch/1m/History")
bytes=$(wc -c <"$scratch/1m/History")
echo
echo "History: $records records, $bytes bytes; $runs runs each; medians."
echo "The \"A\" listing writes $same as its awk floor."
echo
awk -v runs="$runs" '
    { wall[$1] = wall[$1] " " $2; cpu[$1] = cpu[$1] " " $3; rss[$1] = rss[$1] " " $4 }
    function median(list,    n, v, i, j, t) {
        n = split(list, v, " ")
        for (i = 2; i <= n; i++)
            for (j = i; j > 1 && v[j - 1] + 0 > v[j] + 0; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
        return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    function mb(label) { return sprintf("%.1f MB", median(rss[label]) / 1024) }
    function row(work, program, floor, target) {
        printf "%-24s %9.3f s %9.3f s %6.2fx %6.2fx %10s %10s  %s\n", work, median(wall[program]),
            median(wall[floor]), median(wall[program]) / median(wall[floor]),
            median(cpu[program]) / median(cpu[floor]), mb(program), mb(floor), target
    }
    END {
        printf "%-24s %11s %11s %7s %7s %10s %10s  %s\n", "work", "program", "floor", "ratio", "cpu", \
            "memory", "floor mem", "target"
        row("identifier lookup", "lookup", "grep", "<= 1.0x grep -F -c")
        row("\"A\" listing", "listA", "awkA", "<= 1.0x awk")
        row("pattern listing", "listP", "awkP", "<= 0.5x awk")
        row("find a name", "find", "grepName", "<= 1.5x grep -i -F -c")
        row("headless \"A\" listing", "headlessA", "awkHeadlessA", "<= 1.5x awk writing and reading")
        row("standard report PDF", "pdf", "transcript", "<= 2.0x the transcript printer")
        row("start-up", "startup", "minimal", "<= 1.5x a minimal Qt window")
        printf "\n%-24s %9.3f s to open, %.2f ms a scroll step, %s peak  (target: under 1 s, under 64 MB)\n",
            "viewer on \"A\"", median(wall["viewer-open"]), median(wall["viewer-scroll"]) * 1000, mb("viewer")
        printf "\n%-24s %s for a name, %s with every record found  (target: under 50 MB, under 200 MB)\n",
            "find, peak memory", mb("find"), mb("findAll")
        printf "%-24s %.3f s to open; %s for a name, %s for every record  (target: under 1 s; 50 MB, 200 MB)\n",
            "history browser", median(wall["browser-name-open"]), mb("browser-name"), mb("browser-all")
        printf "  %-22s %14s %12s %14s %10s\n", "after the pause", "first matches", "whole list", "longest stall",
            "memory"
        split("name broad all", kinds, " ")
        for (k = 1; k <= 3; k++)
            printf "  %-22s %11.1f ms %10.3f s %11.1f ms %10s\n", "window, " kinds[k],
                median(wall["browser-" kinds[k] "-first"]) * 1000, median(wall["browser-" kinds[k] "-whole"]),
                median(wall["browser-" kinds[k] "-stall"]) * 1000, mb("browser-" kinds[k])
        for (k = 2; k <= 3; k++)
            printf "  %-22s %11.1f ms %10.3f s %14s %10s\n", "search alone, " kinds[k],
                median(wall["search-" kinds[k] "-first"]) * 1000, median(wall["search-" kinds[k] "-whole"]), "",
                mb("search-" kinds[k])
        printf "  %-22s (target: first matches under 200 ms; every record under 200 MB)\n", ""
        printf "\nPeak memory, 1,000,000 records against 1,000 (target: flat, <= 1.2x):\n"
        printf "  %-22s %10s %10s %6.2fx\n", "identifier lookup", mb("lookup"), mb("lookup-1k"),
            median(rss["lookup"]) / median(rss["lookup-1k"])
        printf "  %-22s %10s %10s %6.2fx\n", "\"A\" listing", mb("listA"), mb("listA-1k"),
            median(rss["listA"]) / median(rss["listA-1k"])
        printf "  %-22s %10s %10s %6.2fx\n", "pattern listing", mb("listP"), mb("listP-1k"),
            median(rss["listP"]) / median(rss["listP-1k"])
    }' "$results"
