#!/bin/sh
# Writes a CSV file of ROWS made-up primary answer sheets to standard output,
# for trying and timing `tavolin import`:
#   tools/make-sheets.sh ROWS > sheets.csv
# Each sheet has its own identifier and name; its answers are the worked
# example's, turned by the row's number, so none is refused as tampered.
set -eu
rows=${1:?usage: make-sheets.sh ROWS}
awk -v rows="$rows" 'BEGIN {
    answers = "3313252341433224444215115233433122242132"
    printf "id,name,job"
    for (item = 1; item <= 40; ++item) printf ",%d", item
    printf "\r\n"
    for (n = 0; n < rows; ++n) {
        turn = n % 40
        sheet = substr(answers, turn + 1) substr(answers, 1, turn)
        printf "%09d,Person %d,\"Clerk, grade %d\"", 100000000 + n, n, n % 7
        for (item = 1; item <= 40; ++item) printf ",%s", substr(sheet, item, 1)
        printf "\r\n"
    }
}'
