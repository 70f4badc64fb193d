# The floor for the history report's screen listing: the same lines, in the
# same bytes, as the program writes to REPORT for a search by CLEP pattern
# (PATTERN "A" lists every record), with none of its checks.
#   awk -v PATTERN=A -f listing.awk History >REPORT
BEGIN {
    FS = ","
    decision[1] = "Impulsive"; decision[2] = "Feeling"; decision[3] = "Fact/feeling"; decision[4] = "Fact"
    rule = "------------------------------------------------------------"
    all = PATTERN == "A"
    count = 0
    out("TAVOLIN HISTORY REPORT")
    out("12-13-2026   00:00:00")
    out("============================================================")
}
function out(text) {
    printf "    %s\r\n", text
    if (++count > 68) {
        printf "**************************************************\r\n"
        count = 0
    }
}
function matches(code,    i, want) {
    for (i = 1; i <= 8; i++) {
        want = substr(PATTERN, i, 1)
        if (want != "*" && want != substr(code, i, 1))
            return 0
    }
    return 1
}
{
    sub(/\r$/, "")
    gsub(/"/, "")
    if (!all && !matches($2))
        next
    out($1 "  " $2 "  " $10 "  " $11 "  " $9)
    out("GR: " $3 " " $4 "  SEC: " $5 " " $6 "   Decision: " decision[$7] "  Stamina:  " $8)
    out(rule)
}
