# The floor for the headless transcript's viewer lines: each line of a report
# as the transcript shows it.
#   awk -f viewer-lines.awk REPORT
{
    sub(/\r$/, "")
    print "| " $0
}
