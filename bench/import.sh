#!/bin/bash
# Times `tavolin import` on made-up sheets (tools/make-sheets.sh), each run in
# a fresh folder, and prints rows a second:
#
#   bench/import.sh [ROWS] [PDF_ROWS] [TAVOLIN...]
#
#   import             ROWS sheets (default 100,000) into the file store
#   import --dry-run   the same, checked and scored but not stored: the
#                      floor of reading the file and scoring it
#   import --pdf       PDF_ROWS sheets (default 1,000) with a PDF report each,
#                      on every core and under taskset on one
#
# Each TAVOLIN (default: the Release tree's build-bench/tavolin, built as
# bench/run.sh builds it) is measured in turn, so that an earlier build can
# stand beside this one. Times are wall clock, one run each; the scratch
# folder is $TAV_BENCH_DIR (default /tmp/tavolin-bench)/import.
set -eu

rows=${1:-100000}
pdfRows=${2:-1000}
shift $(($# < 2 ? $# : 2))
top=$(cd "$(dirname "$0")/.." && pwd)
scratch=${TAV_BENCH_DIR:-/tmp/tavolin-bench}/import
if [ $# -eq 0 ]; then
    build="$top/build-bench"
    echo "Building the Release tree in $build ..."
    cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTAVOLIN_BENCH=ON >/dev/null
    cmake --build "$build" -j2 --target tavolin tavolin-desktop >/dev/null
    set -- "$build/tavolin"
fi

mkdir -p "$scratch"
"$top/tools/make-sheets.sh" "$rows" >"$scratch/sheets.csv"
"$top/tools/make-sheets.sh" "$pdfRows" >"$scratch/pdf-sheets.csv"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$scratch/runtime}"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# run LABEL ROWS SHEETS COMMAND...: one import in a fresh folder; prints
# LABEL, the wall time and rows a second.
run() {
    local label=$1 count=$2 sheets=$3 TIMEFORMAT='%3R'
    shift 3
    rm -rf "$scratch/work"
    mkdir "$scratch/work"
    local wall
    wall=$({ time (cd "$scratch/work" && "$@" "$sheets" --today 03-15-2002 >out.txt 2>err.txt); } 2>&1) || {
        echo "failed: $*" >&2
        cat "$scratch/work/err.txt" >&2
        exit 1
    }
    awk -v label="$label" -v wall="$wall" -v rows="$count" \
        'BEGIN { printf "  %-34s %8d rows %9.3f s %10.0f rows/s\n", label, rows, wall, rows / wall }'
}

cores=$(nproc)
for tavolin in "$@"; do
    echo "$tavolin"
    run "import" "$rows" "$scratch/sheets.csv" "$tavolin" import
    run "import --dry-run" "$rows" "$scratch/sheets.csv" "$tavolin" import --dry-run
    run "import --pdf, $cores cores" "$pdfRows" "$scratch/pdf-sheets.csv" "$tavolin" import --pdf pdf
    run "import --pdf, 1 core" "$pdfRows" "$scratch/pdf-sheets.csv" taskset -c 0 "$tavolin" import --pdf pdf
done
rm -rf "$scratch/work"
