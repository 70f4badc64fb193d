#!/bin/sh
# One history for several seats, in a shared folder and in a PostgreSQL
# database:
# - the same script (a primary and an expanded evaluation, a reprint, the
#   history listing) gives the same transcript whether the histories are in
#   the seat's folder, in a shared folder or in the database;
# - two seats keying sheets, and two imports, all at once into one history:
#   every record there exactly once, every line whole;
# - `history copy` folder -> database -> folder gives the same lines back, and
#   a second copy adds nothing.
#   shared-history.sh TAVOLIN DATADIR MAKE-SHEETS PGDIR
# PGDIR holds the private PostgreSQL server the tests started (its URI in
# PGDIR/uri); without one the database legs are skipped, saying why.
set -u
tavolin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
data=$(cd "$2" && pwd)
make_sheets=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
here=$(cd "$(dirname "$0")" && pwd)
pgdir=$4
work=$(mktemp -d)
pids=""
trap 'for p in $pids; do kill -9 "$p" 2>/dev/null; done; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
failed=0
fail() {
    echo "FAILED: $*"
    failed=1
}

# A Windows directory whose Win.ini keeps the histories where $1 says.
windows() {
    dir="$work/windows-$2"
    mkdir -p "$dir"
    cp "$data"/Tavolin1.lib "$data"/Tavolin2.lib "$data"/READNOW.TXT "$dir"/
    sed '/^History=/d' "$data/Win.ini" >"$dir/Win.ini"
    printf 'History=%s\n' "$1" >>"$dir/Win.ini"
    echo "$dir"
}

# A fresh database of the private server, as a URI; empty without a server.
database() {
    [ -r "$pgdir/uri" ] || return 0
    base=$(cat "$pgdir/uri")
    psql "$base" -qAtc "CREATE DATABASE $1" >/dev/null || return 0
    echo "$base" | sed -E "s|^(postgresql://[^/]*/)[^?]*|\1$1|"
}

# The transcript of the office script in a fresh seat folder, its clock's
# time of day taken out.
office() {
    seat="$work/seat-$2"
    mkdir -p "$seat"
    (cd "$seat" && windir="$1" "$tavolin" --headless "$here/office.script" --today 03-15-2002) |
        sed -E 's/^(\| +03-15-2002   )[0-9:]{8}$/\1hh:mm:ss/'
}

cd "$work"
# Named folders are history folders once marked so.
for folder in shared office back; do
    "$tavolin" history init "$folder" >/dev/null || fail "history init $folder"
done
uri=$(database tavolin_office)
[ -n "$uri" ] || echo "skipped the database legs: no PostgreSQL server was started (package postgresql)"

# The same transcript on every store.
office "$(windows "" own)" own >own.txt
office "$(windows "$work/shared" shared)" shared >shared.txt
cmp -s own.txt shared.txt || { fail "a shared folder changes the transcript"; diff own.txt shared.txt | head -20; }
cmp -s seat-own/History shared/History || fail "the shared folder's History differs from the seat's own"
cmp -s seat-own/History2 shared/History2 || fail "the shared folder's History2 differs from the seat's own"
[ -e seat-shared/History ] && fail "the seat kept a History of its own beside the shared one"
if [ -n "$uri" ]; then
    office "$(windows "$uri" database)" database >database.txt
    cmp -s own.txt database.txt || { fail "the database changes the transcript"; diff own.txt database.txt | head -20; }
fi

# Two seats keying and two imports, at once, into one history.
keyed=15
script="$work/keying.script"
echo "click cmdMenu" >"$script"
for n in $(seq 1 $keyed); do
    cat >>"$script" <<KEYS
click cmdPrimaryEval
type txtSSN SEAT$(printf '%05d' "$n")
type txtName1 Person $n
type txtJobTitle Clerk
type P1 3313252341433224444215115233433122242132
click cmdPrintReports
click cmdMenu
KEYS
done
echo "click Command2" >>"$script"
"$make_sheets" 1500 >first.csv
"$make_sheets" 1500 | sed 's/^1/2/' >second.csv

at_once() {
    windir=$1
    for seat in a b; do
        mkdir -p "$work/$2-$seat"
        sed "s/SEAT/$seat$seat$seat$seat/" "$script" >"$work/$2-$seat/keying.script"
    done
    pids=""
    for seat in a b; do
        (cd "$work/$2-$seat" && windir=$windir "$tavolin" --headless keying.script >keyed.txt 2>&1) &
        pids="$pids $!"
    done
    mkdir -p "$work/$2-c" "$work/$2-d"
    (cd "$work/$2-d" && windir=$windir "$tavolin" import ../first.csv --today 03-15-2002 >import.txt 2>&1) &
    pids="$pids $!"
    (cd "$work/$2-c" && windir=$windir "$tavolin" import ../second.csv --today 03-15-2002 >import.txt 2>&1) &
    pids="$pids $!"
    for p in $pids; do wait "$p" || fail "$2: a seat ended with status $?"; done
    pids=""
    (cd "$work/$2-c" && windir=$windir "$tavolin" export --raw) >"$2.csv" 2>"$2.err"
    [ -s "$2.err" ] && fail "$2: $(cat "$2.err")"
    total=$((2 * keyed + 3000 + 1))
    [ "$(wc -l <"$2.csv")" -eq "$total" ] || fail "$2: $(wc -l <"$2.csv") lines exported, $total expected"
    [ -z "$(cut -d, -f1 "$2.csv" | sort | uniq -d)" ] || fail "$2: a record was stored twice"
}
at_once "$(windows "$work/office" office)" folder
if [ -n "$uri" ]; then
    at_once "$(windows "$(database tavolin_seats)" seats)" database
fi

# Folder -> database -> folder, twice.
if [ -n "$uri" ]; then
    copied=$(database tavolin_copy)
    for round in 1 2; do
        "$tavolin" history copy "$work/office" "$copied" >copy-in-$round.txt 2>&1 || fail "copy into the database: $(cat copy-in-$round.txt)"
        "$tavolin" history copy "$copied" "$work/back" >copy-out-$round.txt 2>&1 || fail "copy out of the database: $(cat copy-out-$round.txt)"
    done
    cmp -s office/History back/History || fail "History came back changed from the database"
    grep -q '^History: 0 records copied' copy-in-2.txt || fail "a second copy into the database added records: $(cat copy-in-2.txt)"
    grep -q '^History: 0 records copied' copy-out-2.txt || fail "a second copy out of the database added records"
fi
[ "$failed" -eq 0 ] && echo "passed"
exit "$failed"
