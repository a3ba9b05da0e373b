#!/usr/bin/env bash
# Times neuron-sim writing the 3000 x 3000 table into /dev/null against
# copying the same bytes through a pipe (cat file | cat > /dev/null), in one
# run, interleaved, and prints the medians and their ratio. Also compares the
# peak memory of the 3000 x 3000 run with that of the 300 x 300 run.
#   bench/table_vs_pipe.sh path/to/neuron-sim [runs]
set -euo pipefail
program=${1:?usage: table_vs_pipe.sh path/to/neuron-sim [runs]}
runs=${2:-21}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

answers="0 3000 1 1 -1 0"
"$program" <<<"$answers" >"$work/table.txt" || true

now() { date +%s%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

: >"$work/program.ns"
: >"$work/pipe.ns"
for ((i = 0; i < runs; ++i)); do
  start=$(now)
  "$program" <<<"$answers" >/dev/null
  echo $(($(now) - start)) >>"$work/program.ns"
  start=$(now)
  cat "$work/table.txt" | cat >/dev/null
  echo $(($(now) - start)) >>"$work/pipe.ns"
done
program_ns=$(median <"$work/program.ns")
pipe_ns=$(median <"$work/pipe.ns")
echo "table bytes:            $(wc -c <"$work/table.txt")"
echo "neuron-sim > /dev/null: median $((program_ns / 1000)) us over $runs runs"
echo "cat | cat > /dev/null:  median $((pipe_ns / 1000)) us over $runs runs"
awk -v a="$program_ns" -v b="$pipe_ns" 'BEGIN { printf "ratio to the pipe:      %.2f\n", a / b }'

if [ -x /usr/bin/time ]; then
  peak() { /usr/bin/time -f %M "$program" <<<"$1" 2>&1 >/dev/null | tail -n 1; }
  small=$(peak "0 300 1 1 -1 0")
  large=$(peak "$answers")
  echo "peak memory, 300 x 300:   ${small} KiB"
  echo "peak memory, 3000 x 3000: ${large} KiB (difference $((large - small)) KiB)"
fi
