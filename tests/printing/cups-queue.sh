#!/bin/sh
# Prints the standard report through a real CUPS queue, as the desktop program
# prints it: a private scheduler (its own configuration, spool, state and
# socket in a temporary folder, reached through CUPS_SERVER, so a system one is
# never touched), a cups-pdf queue whose output goes to that folder (cups-pdf
# reads a queue's settings only from /etc/cups, so that one file goes there),
# Win.ini naming the queue, and the headless driver's --print. The queue must
# turn out one PDF of five pages, and the program must name the job CUPS gave
# it. Everything it started or wrote is stopped and removed again.
#   cups-queue.sh TAVOLIN DATADIR JOBNUMBERS
# JOBNUMBERS is 1 where the program was built to learn job numbers from CUPS.
# Exits 77 (skipped, with the reason) where no scheduler can be started.
set -u
tavolin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
data=$(cd "$2" && pwd)
job_numbers=$3
PATH=$PATH:/usr/sbin:/sbin

skip() {
    echo "skipped: $*"
    exit 77
}
fail() {
    echo "FAILED: $*"
    for log in "$work"/log/error_log "$work"/stderr.txt; do
        [ -f "$log" ] && { echo "--- $log"; tail -20 "$log"; }
    done
    exit 1
}

for tool in cupsd lpadmin lpstat pdfinfo; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is missing (packages cups, poppler-utils)"
done
[ -e /usr/lib/cups/backend/cups-pdf ] || skip "the cups-pdf backend is missing (package printer-driver-cups-pdf)"
ppd=$(find /usr/share/ppd /usr/share/cups/model -name 'CUPS-PDF*.ppd' 2>/dev/null | sort | head -1)
[ -n "$ppd" ] || skip "the cups-pdf printer description is missing (package printer-driver-cups-pdf)"
# cupsd runs the cups-pdf backend, which is root's alone, only when it runs as root.
[ "$(id -u)" -eq 0 ] || skip "a private scheduler that runs cups-pdf needs root"
[ -d /etc/cups ] && [ -w /etc/cups ] || skip "/etc/cups, where cups-pdf reads a queue's settings, is not writable"

work=$(mktemp -d)
# The scheduler's filters run as its own user, and must reach the spool.
chmod 755 "$work"
queue="tavolin-test-$$"
queue_conf="/etc/cups/cups-pdf-$queue.conf"
cupsd_pid=""
cleanup() {
    if [ -n "$cupsd_pid" ]; then
        kill "$cupsd_pid" 2>/dev/null
        wait "$cupsd_pid" 2>/dev/null
    fi
    rm -f "$queue_conf"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

mkdir -p "$work/conf" "$work/spool/tmp" "$work/cache" "$work/state" "$work/log" "$work/out" "$work/pdf-spool" \
    "$work/run/windows"
cat >"$work/conf/cups-files.conf" <<CONF
ServerRoot $work/conf
RequestRoot $work/spool
TempDir $work/spool/tmp
CacheDir $work/cache
StateDir $work/state
ServerBin /usr/lib/cups
DataDir /usr/share/cups
AccessLog $work/log/access_log
ErrorLog $work/log/error_log
PageLog $work/log/page_log
Printcap $work/printcap
FileDevice No
Sandboxing Relaxed
CONF
cat >"$work/conf/cupsd.conf" <<CONF
Listen $work/cups.sock
Browsing No
WebInterface No
LogLevel warn
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
# cups-pdf picks its settings by the name in the device URI.
cat >"$queue_conf" <<CONF
Out $work/out
Spool $work/pdf-spool
Log $work/log
CONF

export CUPS_SERVER="$work/cups.sock"
cupsd -f -c "$work/conf/cupsd.conf" -s "$work/conf/cups-files.conf" >"$work/log/cupsd.txt" 2>&1 &
cupsd_pid=$!
tries=0
# lpstat -r says whether the scheduler runs, with exit status 0 either way.
until lpstat -r 2>/dev/null | grep -q 'scheduler is running'; do
    tries=$((tries + 1))
    if [ "$tries" -gt 50 ] || ! kill -0 "$cupsd_pid" 2>/dev/null; then
        skip "the scheduler did not start here: $(tail -3 "$work/log/cupsd.txt" "$work/log/error_log" 2>/dev/null | tr '\n' ' ')"
    fi
    sleep 0.2
done
lpadmin -p "$queue" -E -v "cups-pdf:/$queue" -P "$ppd" 2>"$work/log/lpadmin.txt" ||
    fail "lpadmin could not add the queue $queue: $(cat "$work/log/lpadmin.txt")"

cp "$data/Tavolin1.lib" "$data/Tavolin2.lib" "$work/run/windows/"
printf '[Tavolin]\r\nPrinter=%s\r\n' "$queue" >"$work/run/windows/Win.ini"
cat >"$work/run/standard-report.script" <<'SCRIPT'
click cmdMenu
click cmdPrimaryEval
type txtSSN 123456789
type txtName1 John Doe
type txtJobTitle Clerk
type P1 3313252341433224444215115233433122242132
click cmdPrintReports
click cmdPrintReports
show cmdPrintReports
SCRIPT
cd "$work/run"
windir="$work/run/windows" QT_QPA_PLATFORM=offscreen \
    "$tavolin" --headless standard-report.script --print --today 03-15-2002 >transcript.txt 2>"$work/stderr.txt" ||
    fail "the driver ended with status $?"
grep -q '^state PrintBasicReports.cmdPrintReports caption=&PRINTED!' transcript.txt ||
    fail "the report was not printed: $(grep '^state\|^message' transcript.txt)"

# The job is done once the queue holds no job that is not finished.
tries=0
while [ -n "$(lpstat -o "$queue" 2>/dev/null)" ]; do
    tries=$((tries + 1))
    [ "$tries" -gt 300 ] && fail "the job did not finish within a minute"
    sleep 0.2
done
set -- "$work"/out/*.pdf
[ "$#" -eq 1 ] && [ -f "$1" ] || fail "the queue's output folder holds $# PDFs, not one"
pages=$(pdfinfo "$1" 2>/dev/null | sed -n 's/^Pages: *//p')
[ "$pages" = 5 ] || fail "the printed report has ${pages:-no} pages, not 5"

job=$(lpstat -W completed -o "$queue" | sed -n "s/^$queue-\([0-9]*\) .*/\1/p" | tail -1)
sent="tavolin: Sent to printer $queue"
[ "$job_numbers" = 1 ] && sent="$sent, job $job"
grep -qx "$sent" "$work/stderr.txt" || fail "the program did not say \"$sent\": $(cat "$work/stderr.txt")"
echo "printed 5 pages through queue $queue as job $job"
