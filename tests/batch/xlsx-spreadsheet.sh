#!/bin/sh
# The workbook export opened by a real spreadsheet program (LibreOffice,
# headless) and saved by it as CSV: the identifier keeps its leading zeros,
# a name that looks like a formula stays text, the date reads 2002-03-15,
# the strengths are numbers; the person's workbook has both sheets.
# Exit 77 (skipped) where soffice is not installed.
#   xlsx-spreadsheet.sh TAVOLIN
set -u
tavolin=$1
command -v soffice >/dev/null 2>&1 || { echo "skipped: soffice (LibreOffice) is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failed=0
fail() {
    echo "FAILED: $*"
    failed=1
}
# The sheet of a workbook as the spreadsheet saves it as CSV, quotes taken out.
as_csv() {
    rm -rf converted
    timeout 180 soffice -env:UserInstallation="file://$work/profile" --headless \
        --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1' --outdir converted "$1" >soffice.txt 2>&1 ||
        { cat soffice.txt; return 1; }
    tr -d '"\r' <"converted/$(basename "$1" .xlsx).csv"
}

printf '"001234567","C3L2I3P2","C",3,"I",3,4,2,"03-15-2002","=1+1","@CLERK"\r\n' >History
printf '"001234567","C*L*E*P*","C","","03-15-2002","=1+1"\r\n' >History2
"$tavolin" export --xlsx history.xlsx || fail "export --xlsx"
as_csv history.xlsx >history.csv || fail "the spreadsheet could not open the workbook"
[ "$(sed -n 2p history.csv)" = "001234567,C3L2I3P2,C,3,I,3,4,2,2002-03-15,=1+1,@CLERK" ] ||
    { fail "the spreadsheet read the record otherwise"; cat history.csv; }

"$tavolin" export --person 001234567 --xlsx person.xlsx || fail "export --person --xlsx"
# A zip names its files uncompressed.
grep -aq 'xl/worksheets/sheet2.xml' person.xlsx || fail "the person's workbook has no second sheet"
as_csv person.xlsx >person.csv || fail "the spreadsheet could not open the person's workbook"
[ "$(sed -n 1p person.csv)" = "$(sed -n 1p history.csv)" ] || { fail "the person's first sheet"; cat person.csv; }
exit $failed
