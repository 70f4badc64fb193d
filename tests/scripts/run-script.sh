#!/bin/sh
# Runs one headless script in a fresh folder and compares the transcript (and,
# where NAME.history-after exists, the History file) with the golden files.
#   run-script.sh TAVOLIN NAME.script
# Beside the script: NAME.expected (the transcript), optionally NAME.history
# (History before the run) and NAME.history-after. A script whose first line is
# "# windir: empty" runs with windir set to an empty folder; lines
# "# ini: KEY=VALUE" run it with a Windows directory of the bundled data whose
# Win.ini has those settings added. A line "# args: ARGS" adds ARGS to the
# driver's command line.
# TAV_UPDATE_GOLDEN=1 writes the golden files instead of comparing.
set -u
tavolin=$1
script=$2
base=${script%.script}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ -f "$base.history" ] && cp "$base.history" "$work/History"
if head -1 "$script" | grep -q '^# windir: empty'; then
    mkdir "$work/windows"
    export windir="$work/windows"
elif grep -q '^# ini: ' "$script"; then
    mkdir "$work/windows"
    cp "$(dirname "$tavolin")"/share/tavolin/* "$work/windows/"
    sed -n 's/^# ini: //p' "$script" >>"$work/windows/Win.ini"
    export windir="$work/windows"
else
    unset windir
fi
cd "$work"
args=$(sed -n 's/^# args: //p' "$script")
# shellcheck disable=SC2086
"$tavolin" --headless "$script" --today 03-15-2002 $args >transcript.raw 2>stderr.txt
status=$?
# The time of day in the history report's heading is the only moving part.
sed -E 's/^(\| +03-15-2002   )[0-9]{2}:[0-9]{2}:[0-9]{2}$/\1hh:mm:ss/; s/^(printer line 17 03-15-2002   )[0-9:]{8}$/\1hh:mm:ss/' \
    transcript.raw >transcript.txt
echo "exit $status" >>transcript.txt
# Qt's own note on a missing runtime folder depends on the machine, not the script.
grep -v '^QStandardPaths: ' stderr.txt >>transcript.txt
if [ "${TAV_UPDATE_GOLDEN:-}" = 1 ]; then
    cp transcript.txt "$base.expected"
    [ -f History ] && [ -f "$base.history-after" ] && cp History "$base.history-after"
    echo "golden files written for $base"
    exit 1
fi
failed=0
if ! diff -u "$base.expected" transcript.txt; then
    failed=1
fi
if [ -f "$base.history-after" ] && ! cmp -s "$base.history-after" History; then
    echo "History differs from $base.history-after:"
    diff -u "$base.history-after" History
    failed=1
fi
exit $failed
