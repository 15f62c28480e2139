#!/bin/bash
# A ring of N persons (each the father of the next, the last the father of
# the first): the registers of person 1 must stop at the generation limit in
# seconds and within modest memory. Prints wall time and peak memory of each
# step.
#
#   bench/ring.sh [BUILD_DIR] [WORK_DIR] [N]     (default N: 100000)
set -eu
build=${1:-build}
work=${2:-/tmp/tarvenga-ring}
n=${3:-100000}
cli=$(cd "$build" && pwd)/tarvenga-cli
mkdir -p "$work"
cd "$work"
rm -f Gedcom.mdb out.rtf Morvesk.ini
awk -v n="$n" 'BEGIN {
  printf "0 HEAD\r\n1 CHAR UTF-8\r\n"
  for (i = 1; i <= n; i++) {
    printf "0 @I%d@ INDI\r\n1 NAME Персона%d /Кольцова/\r\n1 SEX M\r\n1 FAMC @F%d@\r\n", i, i, i
    printf "0 @F%d@ FAM\r\n1 HUSB @I%d@\r\n1 CHIL @I%d@\r\n", i, i % n + 1, i
  }
  printf "0 TRLR\r\n"
}' > ring.ged
step() {
  local name=$1; shift
  /usr/bin/time -f "$name: %e s wall, %U s user, %S s system, peak %M KB" "$cli" --yes "$@" > /dev/null 2> step.err || true
  tail -n 1 step.err
  grep -v "^$name: " step.err | grep -v 'Ждите' | head -n 3 || true
}
"$cli" init 2> /dev/null
step import import ring.ged
step ascending ascending 1
ls -l out.rtf | awk '{ print "  out.rtf " $5 " bytes" }'
step descending descending 1
ls -l out.rtf | awk '{ print "  out.rtf " $5 " bytes" }'
