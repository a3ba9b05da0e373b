#!/usr/bin/env bash
# Times the response table in one run of interleaved rounds. Each figure is
# the median of per-round ratios to a baseline timed in the same round:
# - per cell, 65537 x 65537 against 65536 x 65536 (neuron-sim > /dev/null);
# - per cell, rows of 100000 and 300000 cells against rows of 10000
#   (table_rows: about 10^8 cells each, into /dev/null);
# - neuron-sim > /dev/null against pattern_rows, which copies each row once
#   from a ready pattern and writes it, at 10000 x 10000 and 30000 x 30000
#   (both whole processes);
# - neuron-sim > /dev/null against the byte-copying limit, table_copy's
#   writing of the loaded 10000 x 10000 table (only its writing is timed);
# - neuron-sim | cat > /dev/null against cat table | cat > /dev/null, at
#   10000 x 10000.
# Then peak memory, and the benchmark's own in-process ratios
# (table_benchmark; skipped with NO_BENCHMARK=1). The tables are the
# diagonal one: answers 0 SIDE 1, 1, -1, 0.
#   bench/table_timing.sh BUILD_DIR [rounds]    e.g. build/bench 15
set -euo pipefail
build=${1:?usage: table_timing.sh BUILD_DIR [rounds]}
rounds=${2:-15}
program=$build/driver/neuron-sim
for tool in "$program" "$build"/bench/{pattern_rows,table_rows,table_copy}; do
  [ -x "$tool" ] || { echo "table_timing.sh: no $tool; build the bench preset" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

answers() { echo "0 $1 1 1 -1 0"; }
# Microseconds from bash's own clock, so that no timing forks a process.
now() { local t=${EPOCHREALTIME/[.,]/}; echo "$t"; }
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# The median of the per-round ratios a / b, each divided by its cells.
ratio() {
  paste "$work/$1" "$work/$3" |
    awk -v ca="$2" -v cb="$4" '{ printf "%.4f\n", ($1 / ca) / ($2 / cb) }' |
    median
}
per_cell() { median <"$work/$1" | awk -v c="$2" '{ printf "%.4f", $1 * 1000 / c }'; }
ms() { median <"$work/$1" | awk '{ printf "%.1f", $1 / 1000 }'; }
record() { echo "$2" >>"$work/$1"; }
# Times a whole run of neuron-sim for SIDE into /dev/null.
time_program() {
  local start; start=$(now)
  answers "$1" | "$program" >/dev/null
  echo $(($(now) - start))
}
# table_rows and table_copy time themselves, in nanoseconds.
time_rows() { echo $(("$("$build/bench/table_rows" "$1" "$2" 2>&1 >/dev/null)" / 1000)); }

answers 10000 | "$program" >"$work/table.txt"
# pattern_rows writes the same rows as the program's table, whose dialogue
# is what a table of one row has before its "   0\n".
dialogue=$(($(answers 1 | "$program" | wc -c) - 5))
# Both baselines must write what they stand for.
table_of() { answers "$1" | "$program" | tail -c +$((dialogue + 1)); }
for side in 10 10000; do
  if ! cmp -s <(table_of "$side") <("$build/bench/pattern_rows" "$side"); then
    echo "table_timing.sh: pattern_rows $side differs from the program's table" >&2
    exit 1
  fi
done
if ! cmp -s <(table_of 1000 | head -n 7) <("$build/bench/table_rows" 1000 7 2>/dev/null); then
  echo "table_timing.sh: table_rows 1000 7 differs from the program's first rows" >&2
  exit 1
fi

load_before=$(cut -d ' ' -f 1-3 /proc/loadavg)
for ((i = 0; i < rounds; ++i)); do
  record wide65536 "$(time_program 65536)"
  record wide65537 "$(time_program 65537)"
  record rows10000 "$(time_rows 10000 10000)"
  record rows100000 "$(time_rows 100000 1000)"
  record rows300000 "$(time_rows 300000 333)"
  for side in 10000 30000; do
    record "program$side" "$(time_program $side)"
    start=$(now)
    "$build/bench/pattern_rows" $side >/dev/null
    record "pattern$side" $(($(now) - start))
  done
  record copy $(("$("$build/bench/table_copy" "$work/table.txt" 2>&1 >/dev/null)" / 1000))
  start=$(now)
  answers 10000 | "$program" | cat >/dev/null
  record program_pipe $(($(now) - start))
  start=$(now)
  cat "$work/table.txt" | cat >/dev/null
  record pipe $(($(now) - start))
done
load_after=$(cut -d ' ' -f 1-3 /proc/loadavg)

echo "medians of $rounds interleaved rounds; load average $load_before before, $load_after after ($(nproc) processors)"
echo "per cell, 65537^2 against 65536^2:             $(ratio wide65537 $((65537 * 65537)) wide65536 $((65536 * 65536)))" \
  "($(per_cell wide65537 $((65537 * 65537))) against $(per_cell wide65536 $((65536 * 65536))) ns)"
for width in 100000 300000; do
  rows=$((width == 100000 ? 1000 : 333))
  printf 'per cell, rows of %6d against rows of 10000: %s (%s against %s ns)\n' $width \
    "$(ratio rows$width $((width * rows)) rows10000 100000000)" \
    "$(per_cell rows$width $((width * rows)))" "$(per_cell rows10000 100000000)"
done
for side in 10000 30000; do
  printf '%5d^2 > /dev/null against pattern_rows:     %s (%s against %s ms)\n' $side \
    "$(ratio program$side 1 pattern$side 1)" "$(ms program$side)" "$(ms pattern$side)"
done
echo "10000^2 > /dev/null against table_copy:        $(ratio program10000 1 copy 1) ($(ms program10000) against $(ms copy) ms)"
echo "10000^2 | cat against cat table | cat:         $(ratio program_pipe 1 pipe 1) ($(ms program_pipe) against $(ms pipe) ms)"

if [ -x /usr/bin/time ]; then
  peak() {
    for ((k = 0; k < 5; ++k)); do
      answers "$1" | /usr/bin/time -f %M "$program" 2>&1 >/dev/null | tail -n 1
    done | median
  }
  echo "peak memory, medians of 5 runs, KiB:           $(for side in 300 10000 65536 65537; do
    printf '%s^2 %s; ' $side "$(peak $side)"; done)"
fi

if [ "${NO_BENCHMARK:-0}" != 1 ] && [ -x "$build/bench/table_benchmark" ]; then
  "$build/bench/table_benchmark" 2>/dev/null | grep ' / '
fi
