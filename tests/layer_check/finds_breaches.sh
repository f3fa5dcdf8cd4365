#!/usr/bin/env bash
# The layer check against a small tree where every kind of breach stands
# once beside includes that are allowed: it must name exactly the breaches
# and fail.
set -u
check="$1"
here="$(cd "$(dirname "$0")" && pwd)"
output="$("$check" "$here/src")"
status=$?
if [ "$status" -ne 1 ]; then
  echo "the check answered $status on a tree with breaches"
  exit 1
fi
if ! diff <(echo "$output") "$here/expected.txt"; then
  echo "the check did not name exactly the breaches of the tree"
  exit 1
fi
