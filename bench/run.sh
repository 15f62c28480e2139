#!/bin/bash
# Runs the benchmark suite, one heavy step at a time, and prints one line per
# step (wall time, peak memory). Trees are generated once and kept.
#
#   bench/run.sh [BUILD_DIR] [WORK_DIR] [STEP...]
#
# STEP: gen, import, all, registers, surnames (default: all of them, in order).
# SIZES (environment) overrides the tree sizes: SIZES="10000 100000" bench/run.sh
set -eu

build=${1:-build}
work=${2:-/tmp/tarvenga-bench}
shift $(( $# < 2 ? $# : 2 ))
steps=${*:-gen import all registers surnames}
sizes=${SIZES:-10000 100000 1000000}
largest=${sizes##* }
gen=$build/bench/tarvenga-gentree
bench=$build/bench/tarvenga-bench
mkdir -p "$work"
results=$work/results.txt

info() { sed -n "s/^$2=//p" "$work/tree-$1-utf8.ged.info"; }
say() { echo "$*" | tee -a "$results"; }
has() { [[ " $steps " == *" $1 "* ]]; }

say "# $(date -u '+%Y-%m-%d %H:%M UTC') $(nproc) cores, $(uname -m)"

if has gen; then
  for n in $sizes; do
    for enc in utf8 cp1251; do
      f=$work/tree-$n-$enc.ged
      [ -s "$f" ] || "$gen" --persons "$n" --seed 1 --encoding $enc --eol crlf --out "$f" 2>/dev/null
    done
    say "tree $n: $(tr '\n' ' ' < "$work/tree-$n-utf8.ged.info")"
  done
fi

if has import; then
  for n in $sizes; do
    for enc in utf8 cp1251; do
      say "import $n $enc: $("$bench" import "$work/db-$n-$enc" "$work/tree-$n-$enc.ged")"
    done
  done
fi

# The smallest tree, both encodings: the database holds the links of the file.
if has import; then
  smallest=${sizes%% *}
  for enc in utf8 cp1251; do
    say "check $smallest $enc: $("$(dirname "$0")/check_links.py" "$work/tree-$smallest-$enc.ged" "$work/db-$smallest-$enc/Gedcom.mdb")"
  done
fi

# The reports read the database imported from the UTF-8 file.
if has all; then
  for n in $sizes; do
    [ "$n" -ge 100000 ] || continue
    say "all $n: $("$bench" all "$work/db-$n-utf8")"
  done
fi

if has registers; then
  n=$largest
  say "ascending $n (person $(info $n deep_person)): $("$bench" ascending "$work/db-$n-utf8" "$(info $n deep_person)")"
  say "descending $n (person $(info $n founder)): $("$bench" descending "$work/db-$n-utf8" "$(info $n founder)")"
fi

if has surnames; then
  n=$largest
  say "surnames ascending $n: $("$bench" surnames-ascending "$work/db-$n-utf8" "$(info $n deep_person)")"
  say "surnames descending $n: $("$bench" surnames-descending "$work/db-$n-utf8" "$(info $n founder)")"
fi
