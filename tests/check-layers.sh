#!/bin/sh
# Holds src/ to the order of its folders in src/layers.txt: a file includes
# headers of its own folder and of lower layers only. Every folder of src/
# must stand in the order, and every folder the order names must exist.
top=${1:-.}
order="$top/src/layers.txt"
if [ ! -r "$order" ]; then
  echo "cannot read $order"
  exit 1
fi
folders=$(cd "$top/src" && find . -mindepth 1 -maxdepth 1 -type d | sed 's|^\./||')
files=$(find "$top/src" -mindepth 2 \( -name '*.h' -o -name '*.cpp' \) | sort)
# shellcheck disable=SC2086 # source file names hold no blanks
awk -v src="$top/src/" -v folders="$folders" '
  BEGIN {
    n = split(folders, list, "\n")
    for (i = 1; i <= n; ++i) if (list[i] != "") known[list[i]] = 1
  }
  NR == FNR {
    sub(/#.*/, "")
    if (NF == 0) next
    ++layer
    for (i = 1; i <= NF; ++i) {
      if ($i in rank) { printf "src/layers.txt names %s twice\n", $i; bad = 1 }
      rank[$i] = layer
    }
    next
  }
  FNR == 1 {
    path = substr(FILENAME, length(src) + 1)
    folder = substr(path, 1, index(path, "/") - 1)
  }
  /^[ \t]*#[ \t]*include[ \t]*"[A-Za-z0-9_]+\// {
    header = $0
    sub(/^[^"]*"/, "", header)
    sub(/".*/, "", header)
    target = header
    sub(/\/.*/, "", target)
    if (target == folder || !(target in known) || !(folder in rank) || !(target in rank)) next
    if (rank[target] >= rank[folder]) {
      printf "src/%s:%d: %s includes %s, which is not below it\n", path, FNR, folder, header
      bad = 1
    }
  }
  END {
    for (f in known)
      if (!(f in rank)) { printf "src/%s is not in src/layers.txt\n", f; bad = 1 }
    for (f in rank)
      if (!(f in known)) { printf "src/layers.txt names %s, which is no folder of src/\n", f; bad = 1 }
    exit bad
  }
' "$order" $files
