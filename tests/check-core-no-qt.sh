#!/bin/sh
# The core builds without Qt: no file outside src/qt includes a Qt header.
top=${1:-.}
hits=$(grep -rn -E '#include *<Q' "$top/src" --include='*.h' --include='*.cpp' | grep -v "^$top/src/qt/")
if [ -n "$hits" ]; then
  echo "core files include Qt:"
  echo "$hits"
  exit 1
fi
exit 0
