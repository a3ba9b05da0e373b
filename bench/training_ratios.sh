#!/usr/bin/env bash
# The perceptron rule's time per step against a plain hand-written loop of
# it, side by side: runs every case of training_benchmark once a round, takes
# each case's ratio to its loop within the round, and prints the medians over
# the rounds with the machine's load before and after. Fails if a case ends
# with other weights than the loop (the benchmark checks them bit for bit).
#   bench/training_ratios.sh path/to/training_benchmark [rounds]
set -euo pipefail
benchmark=${1:?usage: training_ratios.sh path/to/training_benchmark [rounds]}
rounds=${2:-21}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "machine: $(nproc) processors; load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((round = 0; round < rounds; ++round)); do
  "$benchmark" --benchmark_format=csv --benchmark_min_time=0.1 2>/dev/null |
    awk -F, -v round="$round" '
      $1 ~ /^"training\// {
        name = $1; gsub(/"/, "", name)
        if ($9 == "true") { print "error in " name ": " $10 > "/dev/stderr"; exit 1 }
        print round, name, 1e9 / $7
      }' >>"$work/ns_per_step"
done
echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"

# Medians over the rounds: of each case's ns per step, and of its per-round
# ratio to the plain loop of its workload.
awk '
  function median(list, count,   sorted, i, j, t) {
    for (i = 1; i <= count; ++i) sorted[i] = list[i]
    for (i = 2; i <= count; ++i)
      for (j = i; j > 1 && sorted[j - 1] > sorted[j]; --j) {
        t = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = t
      }
    return sorted[int((count + 1) / 2)]
  }
  { ns[$1, $2] = $3; if (!($2 in seen)) { seen[$2] = 1; names[++n] = $2 }; if ($1 + 1 > r) r = $1 + 1 }
  END {
    printf "%d rounds; ns per step (median), and median of the per-round ratios to the plain loop\n", r
    for (k = 1; k <= n; ++k) {
      name = names[k]; base = name; sub(/\/[^\/]*$/, "/plain_loop", base)
      for (i = 0; i < r; ++i) { times[i + 1] = ns[i, name]; ratios[i + 1] = ns[i, name] / ns[i, base] }
      printf "%-28s %7.2f ns  %5.2f\n", name, median(times, r), median(ratios, r)
    }
  }' "$work/ns_per_step"
