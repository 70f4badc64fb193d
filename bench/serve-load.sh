#!/bin/bash
# tavolin serve under 200 people answering the primary questionnaire at once.
#
#   bench/serve-load.sh [PEOPLE]
#
# Builds tavolin in the Release tree (build-bench/), makes PEOPLE invitations
# (default 200) with tavolin invite in a fresh folder under $TAV_BENCH_DIR
# (default /tmp/tavolin-bench), starts tavolin serve on a free port of
# 127.0.0.1 and lets bench/serve-load.py answer every link at once: a thread
# a person, each item a request, Finish, then Finish again (refused). Prints
# the requests a second, the latency of a request (median, 95th percentile),
# the server's processor time and its peak memory (VmHWM), and fails when a
# submission was lost, stored twice or stored other than sent, or a second
# Finish was taken. The client is Python on the same machine: the server's
# own processor time a request says what the server costs.
#
# Measured on the 2-core build machine (Debian 12, Release build, client and
# server on the same two cores), 200 people, 8,600 requests (43 a person),
# three runs:
#   3,570 to 4,370 requests a second (all 200 done in 2.0 to 2.4 s)
#   latency of a request: median 12 to 37 ms, 95th percentile 48 to 144 ms
#   the first request, connecting: median 0.06 to 0.7 s, 95th percentile 0.25
#     to 1.6 s, as 200 client threads start and connect at once on the two
#     cores the server shares (no connection waited for a free slot: the
#     server holds 512)
#   server: 49 to 66 us of processor time a request; peak memory (VmHWM)
#     13 to 16 MB
#   answers kept: 200 of 200, each once as sent; second Finish refused 200 of 200
set -eu

people=${1:-200}
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-bench"
scratch=${TAV_BENCH_DIR:-/tmp/tavolin-bench}/serve

echo "Building the Release tree in $build ..."
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTAVOLIN_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target tavolin >/dev/null
tavolin="$build/tavolin"

rm -rf "$scratch"
mkdir -p "$scratch/windows" "$scratch/office"
printf '[Tavolin]\r\nServeAddress=http://127.0.0.1:8470\r\n' >"$scratch/windows/Win.ini"
export windir="$scratch/windows"
cd "$scratch/office"

echo "Inviting $people people ..."
for n in $(seq "$people"); do
    "$tavolin" invite "$(printf '%09d' $((200000000 + n)))" --form primary --name "PERSON $n" --job CLERK
done >"$scratch/links.txt"

server=""
trap '[ -n "$server" ] && kill "$server" 2>/dev/null' EXIT
"$tavolin" serve --listen 127.0.0.1:0 >"$scratch/serve.log" 2>"$scratch/serve.err" &
server=$!
base=""
for _ in $(seq 100); do
    base=$(sed -n 's/^tavolin serve: listening on \(http:\/\/127\.0\.0\.1:[0-9]*\)$/\1/p' "$scratch/serve.log")
    [ -n "$base" ] && break
    sleep 0.1
done
[ -n "$base" ] || { echo "the server did not start" >&2; cat "$scratch/serve.err" >&2; exit 1; }
# The links carry the settings' address; the driver asks the real one.
sed -i "s|^http://127.0.0.1:8470|$base|" "$scratch/links.txt"

ticks() { awk '{ print $14 + $15 }' "/proc/$server/stat"; }
before=$(ticks)
status=0
python3 "$top/bench/serve-load.py" "$base" "$scratch/links.txt" "$scratch/office" || status=$?
after=$(ticks)
requests=$(grep -c ' /answer/' "$scratch/serve.log" || true)
awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v n="$requests" 'BEGIN {
    printf "server: %.2f s of processor time, %.0f us a request (%d requests logged)\n", t / hz, 1e6 * t / hz / n, n }'
grep -E '^Vm(HWM|RSS)' "/proc/$server/status" | awk '{ printf "server: %s %d MB\n", $1, $2 / 1024 }'

kill -TERM "$server"
wait "$server" || { echo "the server did not stop cleanly" >&2; status=1; }
server=""
[ -s "$scratch/serve.err" ] && { echo "the server complained:" >&2; cat "$scratch/serve.err" >&2; status=1; }
exit $status
