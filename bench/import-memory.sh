#!/bin/bash
# The peak memory of `tavolin import --dry-run` (GNU time's maximum resident
# set size) on files a hostile or broken export might hand it, beside a file
# of ordinary sheets:
#
#   bench/import-memory.sh [MB] [TAVOLIN...]
#
#   commas        a header, then one line of MB (default 50) megabytes of commas
#   one field     the same line of letters, one field
#   many lines    MB megabytes of short rows (a letter, 100 commas), each too wide
#   sheets        100,000 ordinary sheets (tools/make-sheets.sh)
#
# Each TAVOLIN (default: build/tavolin) is measured in turn; the scratch
# folder is $TAV_BENCH_DIR (default /tmp/tavolin-bench)/import-memory.
set -eu

mb=${1:-50}
shift $(($# < 1 ? $# : 1))
top=$(cd "$(dirname "$0")/.." && pwd)
[ $# -eq 0 ] && set -- "$top/build/tavolin"
scratch=${TAV_BENCH_DIR:-/tmp/tavolin-bench}/import-memory
mkdir -p "$scratch"
header="id,name,job,$(seq -s, 1 40)"
bytes=$((mb * 1024 * 1024))
{ echo "$header"; head -c "$bytes" /dev/zero | tr '\0' ','; echo; } >"$scratch/commas.csv"
{ echo "$header"; head -c "$bytes" /dev/zero | tr '\0' 'x'; echo; } >"$scratch/one-field.csv"
{ echo "$header"; yes "x$(printf ',%.0s' $(seq 100))" | head -c "$bytes"; } >"$scratch/many-lines.csv"
"$top/tools/make-sheets.sh" 100000 >"$scratch/sheets.csv"

for tavolin in "$@"; do
    echo "$tavolin"
    for file in commas one-field many-lines sheets; do
        folder=$(mktemp -d "$scratch/run.XXXXXX")
        ( cd "$folder" && /usr/bin/time -f '%M %e %x' -o time.txt "$tavolin" import "$scratch/$file.csv" --dry-run \
            --today 03-15-2002 >/dev/null 2>out.txt ) || true
        # GNU time puts "Command exited with non-zero status N" first.
        read -r kb seconds status < <(tail -n 1 "$folder/time.txt")
        printf '  %-11s %6s MB  %6.1f MB peak  %6s s  status %s  %s\n' "$file" \
            "$(($(stat -c %s "$scratch/$file.csv") / 1048576))" "$(echo "$kb / 1024" | bc -l)" "$seconds" \
            "$status" "$(grep -m1 'row 2:' "$folder/out.txt" | cut -c1-60)"
        rm -rf "$folder"
    done
done
