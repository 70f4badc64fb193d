#!/bin/sh
# The import and export commands end to end, in a fresh folder:
# - a file imported twice stores each sheet once; a refused row makes exit
#   status 1 and lands, with its reason, in SHEETS.refused.csv;
# - --dry-run stores nothing; a file that cannot be read is status 2;
# - a date that is none is refused, naming it, by every command that takes one;
# - a row too long, or with bytes that cannot be stored as they are, is refused
#   with its row number and reason;
# - an import killed halfway leaves only whole batches of whole lines, and
#   run again on a later day it stores the rest, nothing twice;
# - an export read by Python's csv module gives History's fields back; it
#   starts with UTF-8's byte-order mark unless --no-bom; a formula in an
#   identifier, name or job title is guarded, or written as stored with --raw;
# - --xlsx writes a workbook (private, like the CSV), and takes no CSV option.
#   import-export.sh TAVOLIN MAKE-SHEETS
set -u
tavolin=$1
make_sheets=$2
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
failed=0
fail() {
    echo "FAILED: $*"
    failed=1
}
lines() {
    if [ -f "$1" ]; then wc -l <"$1" | tr -d ' '; else echo 0; fi
}

"$make_sheets" 5 >sheets.csv
# Row 7 holds an answer of 6.
printf '900000000,Bad Answer,Clerk%s\r\n' "$(printf ',6%.0s' $(seq 40))" >>sheets.csv

"$tavolin" import sheets.csv --dry-run --today 03-15-2002 >dry.txt 2>&1
[ $? -eq 1 ] || fail "a dry run with a refused row should end with status 1"
[ -f History ] && fail "a dry run stored something"
[ -f sheets.refused.csv ] && fail "a dry run wrote the refused rows"
grep -q '^5 would be imported, 0 skipped as already imported, 1 refused.$' dry.txt || { fail "dry run summary"; cat dry.txt; }

"$tavolin" import sheets.csv --today 03-15-2002 >first.txt 2>&1
[ $? -eq 1 ] || fail "an import with a refused row should end with status 1"
grep -q '^sheets.csv row 7: the answer to item 1 is 6, not 1 to 5$' first.txt || { fail "refused row not told"; cat first.txt; }
[ "$(lines History)" = 5 ] || fail "the first import should store 5 records, not $(lines History)"
[ "$(lines sheets.refused.csv)" = 2 ] || fail "the refused rows file should hold its header and 1 row"
"$tavolin" import sheets.csv --today 03-15-2002 >second.txt 2>&1
grep -q '^0 imported, 5 skipped as already imported, 1 refused.$' second.txt || { fail "second import"; cat second.txt; }
[ "$(lines History)" = 5 ] || fail "the second import stored again"

# A date that is no day of the calendar, or past the years taken: one line
# naming it, status 2, nothing stored.
cp History history.before
printf 'today 02-29-2021\n' >today.script
while read -r date call; do
    # shellcheck disable=SC2086
    "$tavolin" $call >/dev/null 2>refused.txt </dev/null
    status=$?
    [ $status -eq 2 ] || fail "$call: status $status, not 2"
    grep -q "$date is not a date: give a day of the calendar as [YMD-]*, from 1900 to 2099\$" refused.txt &&
        [ "$(lines refused.txt)" = 1 ] || { fail "$call: the date not named on one line"; cat refused.txt; }
    cmp -s History history.before || fail "$call: History changed"
done <<EOF
02-30-2020 import sheets.csv --today 02-30-2020
02-29-2021 import sheets.csv --pdf pdf --today 02-29-2021
12-31-9999 import sheets.csv --dry-run --today 12-31-9999
01-01-0001 fit 900000000 --today 01-01-0001
01-01-2100 --headless - --today 01-01-2100
02-29-2021 --headless today.script
2021-02-29 erase --before 2021-02-29 --yes
EOF
[ -e pdf ] && fail "a refused import made its PDF folder"

# Rows a hostile or broken file holds, each refused with its row number and
# reason, the sound row beside them taken: a megabyte of commas on one line,
# bytes Windows-1252 leaves undefined, UTF-8 in a file otherwise in it.
answers=$(echo 3313252341433224444215115233433122242132 | sed 's/./,&/g')
{
    head -n 1 sheets.csv
    head -c 1048576 /dev/zero | tr '\0' ,
    printf '\r\n910000000,U\201\215\217\220\235D,Clerk%s\r\n' "$answers"
    printf '920000000,M\303\274ller,Clerk%s\r\n' "$answers"
    printf '930000000,J\374rgen,Clerk%s\r\n' "$answers"
} >hostile.csv
"$tavolin" import hostile.csv --dry-run --today 03-15-2002 >hostile.txt 2>&1
[ $? -eq 1 ] || fail "hostile rows: status not 1"
for said in 'row 2: the row has more than 1024 fields' \
    'row 3: the name holds the byte 0x81, which Windows-1252 leaves undefined' \
    'row 4: the name is written in UTF-8 in a file otherwise in Windows-1252' \
    '1 would be imported, 0 skipped as already imported, 3 refused.'; do
    grep -q "$said" hostile.txt || { fail "hostile rows: not said: $said"; cat hostile.txt; }
done

"$tavolin" import missing.csv >missing.txt 2>&1
[ $? -eq 2 ] || fail "a file that cannot be read should end with status 2"

# Killed halfway: only whole batches of whole records, each ended by CR LF.
rm -f History
"$make_sheets" 100000 >many.csv
"$tavolin" import many.csv --today 03-15-2002 >/dev/null 2>&1 &
pid=$!
# Until the first batch is in, however loaded the machine (two minutes at most).
deadline=$(($(date +%s) + 120))
while [ "$(lines History)" -lt 1000 ] && kill -0 "$pid" 2>/dev/null && [ "$(date +%s)" -lt "$deadline" ]; do
    sleep 0.05
done
kill -9 "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
pid=""
kept=$(lines History)
[ "$kept" -gt 0 ] || fail "nothing was imported before the kill"
[ $((kept % 1000)) = 0 ] || fail "History holds $kept records, not whole batches of 1000"
[ "$(tail -c 2 History | od -An -c | tr -d ' ')" = '\r\n' ] || fail "History does not end with a whole line"
bad=$(grep -cv '^"1[0-9]\{8\}","[A-Z*0-9]\{8\}","[CLEP]\{0,1\}",[0-4],"[GSIU]\{0,1\}",[0-4],[1-4],[1-4],"03-15-2002","PERSON [0-9]*","CLERK, GRADE [0-6]"'"$(printf '\r')"'$' History)
[ "$bad" = 0 ] || fail "$bad lines of History are not whole records"
ls Import-*.progress >/dev/null 2>&1 || fail "the killed import left no note of the rows it stored"
# Run again on a later day: the records it would make carry another date, so
# only the note of the rows stored keeps them from being stored twice.
"$tavolin" import many.csv --today 03-16-2002 >rest.txt 2>&1 || { fail "the second run should import the rest"; cat rest.txt; }
[ "$(lines History)" = 100000 ] || fail "after the rest, History should hold 100000 records, not $(lines History)"
[ "$(cut -d, -f1 History | sort | uniq -d | wc -l)" = 0 ] || fail "a person was stored twice"
ls Import-*.progress >/dev/null 2>&1 && fail "the finished import left its note behind"

# The export read back by a CSV reader other than ours.
"$tavolin" export out.csv 2>export.txt || fail "export failed"
[ "$(head -c 3 out.csv | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "the export does not start with a byte-order mark"
"$tavolin" export --no-bom 2>/dev/null | head -c 9 | grep -q '^PersonId,' || fail "--no-bom wrote a byte-order mark"
"$tavolin" export >stdout.csv 2>>export.txt || fail "export to standard output failed"
cmp -s out.csv stdout.csv || fail "the export to a file and to standard output differ"
printf 'broken line\r\n' >>History
"$tavolin" export /dev/null 2>damaged.txt
[ -c /dev/null ] || fail "the export to /dev/null replaced the device with a file"
grep -q '^tavolin: 1 damaged line of History was left out.$' damaged.txt || { fail "damaged line not counted"; cat damaged.txt; }
if command -v python3 >/dev/null; then
    python3 - <<'PY' || fail "the export does not read back field for field"
import csv
with open("History", newline="", encoding="cp1252") as f:
    stored = [row for row in csv.reader(f) if len(row) == 11]
with open("out.csv", newline="", encoding="utf-8-sig") as f:
    rows = list(csv.reader(f))
assert rows[0] == ["PersonId", "ClepCode", "GreatestLetter", "GreatestStrength", "SecondaryLetter",
                   "SecondaryStrength", "DecisionMethod", "StaminaLevel", "EvaluationDate", "PersonName",
                   "JobTitle"], rows[0]
assert rows[1:] == stored, (rows[1], stored[0])
assert len(stored) == 100000
PY
else
    echo "python3 is missing: the export was not read back by its csv module"
fi

# An identifier, name and job title a spreadsheet would run as formulas:
# guarded with a leading ', or as stored with --raw.
printf '"-22222222","C3L2I3P2","C",3,"I",3,4,2,"03-15-2002","=1+2","@CLERK"\r\n' >>History
"$tavolin" export 2>/dev/null | tail -n 1 | grep -q "^'-22222222,C3L2I3P2,C,3,I,3,4,2,03-15-2002,'=1+2,'@CLERK$(printf '\r')\$" ||
    fail "a formula was exported unguarded"
"$tavolin" export --raw 2>/dev/null | tail -n 1 | grep -q "^-22222222,C3L2I3P2,C,3,I,3,4,2,03-15-2002,=1+2,@CLERK$(printf '\r')\$" ||
    fail "--raw did not export the fields as stored"

"$tavolin" export --xlsx out.xlsx 2>/dev/null || fail "export --xlsx failed"
[ "$(head -c 2 out.xlsx)" = PK ] || fail "export --xlsx wrote no workbook"
[ "$(stat -c %a out.xlsx)" = 600 ] || fail "the workbook is not private to its owner"
"$tavolin" export --raw --xlsx raw.xlsx 2>/dev/null
[ $? -eq 2 ] && [ ! -e raw.xlsx ] || fail "--raw with --xlsx should be refused"
exit $failed
