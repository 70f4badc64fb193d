#!/bin/sh
# A history folder on a drive that goes away: an import whose drive is
# unmounted under it stops with status 2 and writes nothing to the empty
# mount point, and every command on that empty mount point says it is not a
# history folder, creating nothing there.
#   unmounted-drive.sh TAVOLIN DATADIR MAKE-SHEETS
# Mounting needs root (or a user namespace): skipped, saying why, without it.
set -u
tavolin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
data=$(cd "$2" && pwd)
make_sheets=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
work=$(mktemp -d)
drive="$work/drive"
holder=""
cleanup() {
    [ -n "$holder" ] && kill "$holder" 2>/dev/null
    mountpoint -q "$drive" 2>/dev/null && umount -l "$drive"
    rm -rf "$work"
}
trap cleanup EXIT
failed=0
fail() {
    echo "FAILED: $*"
    failed=1
}

mkdir -p "$drive" "$work/windows" "$work/seat"
if ! mount -t tmpfs -o size=64m tavolin-test "$drive" 2>/dev/null; then
    echo "skipped: this account cannot mount a file system here"
    exit 77
fi
cp "$data"/Tavolin1.lib "$data"/Tavolin2.lib "$data"/READNOW.TXT "$work/windows"/
sed '/^History=/d' "$data/Win.ini" >"$work/windows/Win.ini"
printf 'History=%s\n' "$drive" >>"$work/windows/Win.ini"
export windir="$work/windows"
cd "$work/seat"

"$tavolin" history init "$drive" >init.txt 2>&1 || fail "history init: $(cat init.txt)"
"$make_sheets" 200000 >sheets.csv

# The import is paused once its first batch is on the drive, the drive is
# unmounted (lazily, as a user's umount -l), and the import goes on.
"$tavolin" import sheets.csv --today 03-15-2002 >import.txt 2>&1 &
import=$!
tries=0
while [ ! -s "$drive/History" ] && [ "$tries" -lt 6000 ]; do
    sleep 0.005
    tries=$((tries + 1))
done
kill -STOP "$import"
[ -s "$drive/History" ] || fail "the import stored nothing within 30 s"
# A process kept inside the drive still sees it once it is detached.
(cd "$drive" && exec sleep 600) &
holder=$!
tries=0
while [ ! -e "/proc/$holder/cwd/History" ] && [ "$tries" -lt 3000 ]; do
    sleep 0.01
    tries=$((tries + 1))
done
umount -l "$drive"
kill -CONT "$import"
wait "$import"
status=$?
[ "$status" -eq 2 ] || fail "the import ended with status $status: $(tail -3 import.txt)"
grep -q "no longer the folder this run opened\|not a history folder" import.txt ||
    fail "the import did not say the drive went: $(tail -3 import.txt)"
[ -z "$(ls -A "$drive")" ] || fail "the empty mount point now holds: $(ls -A "$drive")"
detached="/proc/$holder/cwd/History"
stored=$(wc -l <"$detached")
[ "$stored" -gt 0 ] && [ "$stored" -lt 200000 ] || fail "the detached drive holds $stored records"
[ "$(grep -c "$(printf '\r')\$" "$detached")" -eq "$stored" ] || fail "the detached History holds a cut line"
tr -d , <import.txt | grep -q "^$stored imported" ||
    fail "the import's summary does not agree with the $stored records stored: $(tail -3 import.txt)"

# Every command on the empty mount point: its error status (1 for invite,
# as for every invitation it cannot make), "not a history folder".
for command in "2 find DOE" "2 export --person 100000001" "2 import sheets.csv --dry-run --today 03-15-2002" \
    "2 import sheets.csv --today 03-15-2002" "2 erase 100000001 --yes" "1 invite 100000001 --form primary"; do
    expected=${command%% *}
    command=${command#* }
    # shellcheck disable=SC2086
    "$tavolin" $command >out.txt 2>&1
    status=$?
    [ "$status" -eq "$expected" ] || fail "$command ended with status $status"
    grep -q "is not a history folder (is the drive mounted?)" out.txt || fail "$command said: $(cat out.txt)"
done
[ -z "$(ls -A "$drive")" ] || fail "a command made on the empty mount point: $(ls -A "$drive")"

[ "$failed" -eq 0 ] && echo "passed"
exit "$failed"
