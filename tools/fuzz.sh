#!/bin/sh
# Builds the fuzz targets of tests/fuzz with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs each for SECONDS
# (default 60) on a working copy of its seed corpus. New inputs stay in
# build-fuzz/corpus/; a crash leaves its input in build-fuzz/findings/.
#   tools/fuzz.sh [SECONDS]
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz.sh: clang++ is needed (apt-get install clang libclang-rt-14-dev)" >&2
    exit 2
fi
build="$top/build-fuzz"
CXX=clang++ cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVOLIN_GUI=OFF \
    -DTAVOLIN_FUZZ=ON -DTAVOLIN_SANITIZE=ON >/dev/null
cmake --build "$build" -j 2 --target fuzz_targets
mkdir -p "$build/findings" "$build/logs"
failed=0
for seeds in "$top"/tests/fuzz/corpus/*/; do
    target=$(basename "$seeds")
    work="$build/corpus/$target"
    mkdir -p "$work"
    cp "$seeds"* "$work/" 2>/dev/null || true
    log="$build/logs/$target.log"
    if "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$build/findings/$target-" "$work" >"$log" 2>&1; then
        result="no findings"
    else
        result="FINDING (see $log)"
        failed=1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "$target: ${runs:-?} executions in ${seconds}s, $result"
done
exit $failed
