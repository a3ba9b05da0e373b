#!/usr/bin/env bash
# Times neuron-sim writing the 10000 x 10000 table (answers 0 10000 1, 1, -1,
# 0; 200 MB), in one run, interleaved, and prints medians and ratios:
# - into /dev/null, against the byte-copying limit: table_copy writing the
#   same bytes from ready rows, one write a row (only its writing is timed;
#   neuron-sim's time is the whole process, start and dialogue included);
# - through a pipe (neuron-sim | cat > /dev/null), against
#   cat table | cat > /dev/null;
# - its peak memory at 10000 x 10000 against 300 x 300.
#   bench/table_timing.sh path/to/neuron-sim path/to/table_copy [runs] [side]
set -euo pipefail
program=${1:?usage: table_timing.sh path/to/neuron-sim path/to/table_copy [runs] [side]}
copy=${2:?usage: table_timing.sh path/to/neuron-sim path/to/table_copy [runs] [side]}
runs=${3:-21}
side=${4:-10000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

answers="0 $side 1 1 -1 0"
"$program" <<<"$answers" >"$work/table.txt"

# Microseconds from bash's own clock, so that no timing forks a process.
now() { local t=${EPOCHREALTIME/[.,]/}; echo "$t"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

for name in program copy program_pipe pipe; do : >"$work/$name.us"; done
for ((i = 0; i < runs; ++i)); do
  start=$(now)
  "$program" <<<"$answers" >/dev/null
  echo $(($(now) - start)) >>"$work/program.us"
  echo $(("$("$copy" "$work/table.txt" 2>&1 >/dev/null)" / 1000)) >>"$work/copy.us"
  start=$(now)
  "$program" <<<"$answers" | cat >/dev/null
  echo $(($(now) - start)) >>"$work/program_pipe.us"
  start=$(now)
  cat "$work/table.txt" | cat >/dev/null
  echo $(($(now) - start)) >>"$work/pipe.us"
done
for name in program copy program_pipe pipe; do
  declare "${name}_us=$(median <"$work/$name.us")"
done
echo "table: $side x $side, $(wc -c <"$work/table.txt") bytes; medians of $runs interleaved runs"
echo "neuron-sim > /dev/null:         $program_us us"
echo "limit (table_copy's writing):   $copy_us us"
echo "ratio to the limit:             $(ratio "$program_us" "$copy_us")"
echo "neuron-sim | cat > /dev/null:   $program_pipe_us us"
echo "cat table | cat > /dev/null:    $pipe_us us"
echo "ratio to the pipe:              $(ratio "$program_pipe_us" "$pipe_us")"

if [ -x /usr/bin/time ]; then
  peak() { /usr/bin/time -f %M "$program" <<<"$1" 2>&1 >/dev/null | tail -n 1; }
  small=$(for ((i = 0; i < 5; ++i)); do peak "0 300 1 1 -1 0"; done | median)
  large=$(for ((i = 0; i < 5; ++i)); do peak "$answers"; done | median)
  echo "peak memory, 300 x 300:         ${small} KiB (median of 5)"
  echo "peak memory, $side x $side:     ${large} KiB (difference $((large - small)) KiB)"
fi
