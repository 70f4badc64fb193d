#!/bin/sh
# The subcommands run as a user runs them, by a tavolin that has no desktop
# part beside it (a copy with only the data folder), so each shows it needs
# none: find, export --person, fit (as text and as JSON), import without
# PDFs, invite, erase and history copy; and none of them makes the desktop's
# retention offer (no Retention.dat).
#   commands.sh TAVOLIN MAKE-SHEETS
set -u
tavolin=$1
make_sheets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/office"
cp "$tavolin" "$work/bin/tavolin"
ln -s "$(dirname "$tavolin")/share" "$work/bin/share"
tavolin="$work/bin/tavolin"
cd "$work/office"
unset windir
failed=0
fail() {
    echo "FAILED: $*"
    failed=1
}
cr=$(printf '\r')

printf '"123456789","C3L2I3P2","C",3,"I",3,4,2,"03-14-2002","JOHN DOE","CLERK"\r\n' >History
printf '"987654321","G1S2E3U4","G",1,"U",4,1,3,"01-02-2003","MARY SMITH","NURSE"\r\n' >>History
printf '"123456789","C*L*I*P*","C","I","03-14-2002","JOHN DOE"\r\n' >History2
printf '"G2L3E1P4","L",3,"",0,2,3,"CLERK"\r\n' >JOB.DAT

"$tavolin" find doe >found.txt 2>&1 || fail "find doe: status $?"
grep -q '^2002-03-14  JOHN DOE  CLERK  \*\*\*\*\*6789  C3L2I3P2  C 3  I 3$' found.txt ||
    { fail "find doe listed"; cat found.txt; }
"$tavolin" find 6789 >/dev/null 2>&1
[ $? -eq 1 ] || fail "find: a part of a masked identifier found something"

"$tavolin" export --person 123456789 --no-bom person.csv 2>err.txt || { fail "export --person"; cat err.txt; }
grep -q "^123456789,C3L2I3P2,C,3,I,3,4,2,03-14-2002,JOHN DOE,CLERK$cr\$" person.csv ||
    { fail "export --person: the primary record"; cat person.csv; }
grep -q "^123456789,C\*L\*I\*P\*,C,I,03-14-2002,JOHN DOE$cr\$" person.csv ||
    { fail "export --person: the expanded record"; cat person.csv; }
grep -q MARY person.csv && fail "export --person wrote another person"

"$tavolin" fit 123456789 --today 03-15-2002 >fit.txt 2>err.txt || { fail "fit: status $?"; cat err.txt; }
grep -q 'PERSON–JOB FIT' fit.txt || { fail "fit: no title"; cat fit.txt; }
grep -q 'OVERALL FIT: 31 OF 100, WEAK' fit.txt || { fail "fit: the overall fit"; cat fit.txt; }
grep -q 'SSN/ID#: 123456789    03-15-2002' fit.txt || { fail "fit: the heading's date"; cat fit.txt; }
[ -f REPORT ] && fail "fit left its screen report behind"
"$tavolin" fit 123456789 --json >fit.json || fail "fit --json"
grep -q '"overall": 31, "band": "weak"' fit.json || { fail "fit --json"; cat fit.json; }
"$tavolin" fit 555555555 >/dev/null 2>&1
[ $? -eq 1 ] || fail "fit of nobody: status not 1"

"$make_sheets" 3 >sheets.csv
"$tavolin" import sheets.csv --today 03-15-2002 >import.txt 2>&1 || { fail "import: status $?"; cat import.txt; }
grep -q '^3 imported, 0 skipped as already imported, 0 refused.$' import.txt || { fail "import"; cat import.txt; }
[ "$(wc -l <History | tr -d ' ')" = 5 ] || fail "import: History should hold 5 records"

# An invitation: its link printed, the person's name taken from the file for
# the stress questionnaire, kept under a digest (not the token); refused
# for a person not on file, and taken by the person's erasure.
link=$("$tavolin" invite 123456789 --form stress 2>err.txt) || { fail "invite: status $?"; cat err.txt; }
token=${link##*/answer/}
echo "$link" | grep -Eq '^http://127\.0\.0\.1:8470/answer/[0-9a-f]{32}$' || fail "invite: the link $link"
[ "$(ls Invitations | wc -l | tr -d ' ')" = 1 ] || fail "invite: one invitation kept"
grep -q '^name=JOHN DOE$' Invitations/* || fail "invite: the name on file"
grep -rq "$token" Invitations && fail "invite: the token kept in the clear"
"$tavolin" invite 555555555 --form stress >/dev/null 2>&1
[ $? -eq 1 ] || fail "invite: a person not on file"
"$tavolin" invite 12345 --form primary >/dev/null 2>&1
[ $? -eq 1 ] || fail "invite: a short identifier"

# Answers received through a primary invitation: import --received stores
# the record the same sheet keyed stores, once, and the invitation goes.
"$tavolin" invite 555000111 --form primary --name "Ann Lee" --job Clerk >/dev/null 2>err.txt ||
    { fail "invite primary: status $?"; cat err.txt; }
key=$(grep -l '^identifier=555000111$' Invitations/*)
sheet=3313252341433224444215115233433122242132
printf 'received=2002-03-15 09:00:00\nanswers=%s\n' "$(echo $sheet | sed 's/./&,/g; s/,$//')" >"$key.answers"
"$tavolin" import --received --today 03-15-2002 >received.txt 2>&1 ||
    { fail "import --received: status $?"; cat received.txt; }
grep -q '^1 imported, 0 skipped as already imported, 0 refused.$' received.txt ||
    { fail "import --received"; cat received.txt; }
[ -e "$key" ] || [ -e "$key.answers" ] && fail "import --received left the invitation"
mkdir keyed
printf 'id,name,job%s\r\n555000111,ANN LEE,CLERK%s\r\n' "$(seq -s, 0 40 | sed 's/^0//')" \
    "$(echo $sheet | sed 's/./,&/g')" >keyed/sheets.csv
(cd keyed && "$tavolin" import sheets.csv --today 03-15-2002 >/dev/null 2>&1) || fail "import keyed sheet"
[ "$(tail -n1 History)" = "$(tail -n1 keyed/History)" ] ||
    { fail "import --received: not the record keying stores"; tail -n1 History keyed/History; }
"$tavolin" import --received --today 03-15-2002 >received.txt 2>&1
grep -q '^0 imported' received.txt || { fail "import --received again"; cat received.txt; }
# Answers whose record History holds already (same sheet, same day) are
# skipped, and their invitation settled rather than left on the list.
"$tavolin" invite 555000111 --form primary --name "Ann Lee" --job Clerk >/dev/null 2>&1 || fail "invite again"
key=$(grep -l '^identifier=555000111$' Invitations/*)
printf 'received=2002-03-15 10:00:00\nanswers=%s\n' "$(echo $sheet | sed 's/./&,/g; s/,$//')" >"$key.answers"
"$tavolin" import --received --today 03-15-2002 >received.txt 2>&1
grep -q '^0 imported, 1 skipped as already imported, 0 refused.$' received.txt ||
    { fail "import --received of a sheet stored already"; cat received.txt; }
[ -e "$key" ] || [ -e "$key.answers" ] && fail "import --received left a sheet stored already on the list"

# A person who has an invitation and nothing else: erasing them takes it.
"$tavolin" invite 555000222 --form primary --name "Bo Ek" --job Clerk >/dev/null 2>&1 || fail "invite Bo Ek"
"$tavolin" erase 555000222 --yes >erase.txt 2>&1 || { fail "erase an invitation alone: status $?"; cat erase.txt; }
grep -q "deleted 1 invitation to answer" erase.txt || { fail "erase an invitation alone"; cat erase.txt; }
grep -lq '^identifier=555000222$' Invitations/* 2>/dev/null && fail "erase left the only invitation"

"$tavolin" erase 123456789 --yes >erase.txt 2>&1 || { fail "erase: status $?"; cat erase.txt; }
grep -q "deleted 1 invitation to answer" erase.txt || { fail "erase: the invitation"; cat erase.txt; }
[ -z "$(ls Invitations)" ] || fail "erase left the invitation"
grep -q 123456789 History History2 && fail "erase left a record of 123456789"
grep -q '^Erased 1 primary record and 1 expanded record' erase.txt || { fail "erase said"; cat erase.txt; }

"$tavolin" history init copy >init.txt 2>&1 || { fail "history init: status $?"; cat init.txt; }
"$tavolin" history copy . copy >copy.txt 2>&1 || { fail "history copy: status $?"; cat copy.txt; }
grep -q '^History: 5 records copied' copy.txt || { fail "history copy"; cat copy.txt; }
cmp -s History copy/History || fail "history copy: the copy differs"

# Retention takes the invitations made before its date, not those made on it.
for day in 12 13; do
    "$tavolin" invite 5550000$day --form primary --name "Day $day" --job Clerk >/dev/null 2>&1 || fail "invite $day"
    sed -i "s/^made=.*/made=2026-12-$day 09:00:00/" "$(grep -l "^identifier=5550000$day\$" Invitations/*)"
done
"$tavolin" erase --before 2026-12-13 --yes >erase.txt 2>&1 || { fail "erase --before: status $?"; cat erase.txt; }
grep -lq '^identifier=555000012$' Invitations/* && fail "erase --before kept an invitation made before its date"
grep -lq '^identifier=555000013$' Invitations/* || fail "erase --before took an invitation made on its date"

[ -e Retention.dat ] && fail "a command made the retention offer"
[ "$failed" -eq 0 ] && echo "all subcommands ran without the desktop part"
exit "$failed"
