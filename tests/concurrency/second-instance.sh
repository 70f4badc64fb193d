#!/bin/sh
# Given one Tavolin running in a folder, a second one started in the same
# folder should say "Tavolin is already open in this folder." and end; once
# the first has ended, the folder is free again.
#   second-instance.sh TAVOLIN
set -u
tavolin=$1
work=$(mktemp -d)
first=""
trap '[ -n "$first" ] && kill "$first" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
mkfifo script
"$tavolin" --headless script >first.txt 2>&1 &
first=$!
# The first one waits for its script lines as long as this end stays open.
exec 3>script
i=0
while flock -n Tavolin.lock true 2>/dev/null; do
    i=$((i + 1))
    if [ "$i" -gt 200 ]; then
        echo "the first instance never took the folder's lock"
        exit 1
    fi
    sleep 0.05
done

failed=0
"$tavolin" --headless /dev/null >second.txt 2>&1
echo "exit $?" >>second.txt
printf 'message Tavolin is already open in this folder.\nend\nexit 1\n' >expected.txt
diff -u expected.txt second.txt || failed=1

exec 3>&-
wait "$first" || { echo "the first instance failed"; cat first.txt; failed=1; }
first=""
"$tavolin" --headless /dev/null >third.txt 2>&1 || { echo "the folder stayed locked"; cat third.txt; failed=1; }
exit $failed
