#!/usr/bin/env bash
# Runs every benchmark and prints one table: each figure, its target and whether it is met.
# Sets up, builds the benchmarks (bench/*.cc, one program each, with the app the launch
# benchmarks start) in Release, runs them one at a time and reads the last line each prints:
#   "<what>: <figure> (target <op> <number>[ <unit>])"
# Exits non-zero only when a benchmark cannot be built or run, or prints no such line; a missed
# target is a "no" in the table, not a failure. Each benchmark's full output is kept in
# BUILD_DIR/bench-output/<benchmark>.txt, the build's in build.txt there.
# Usage: scripts/bench.sh [BUILD_DIR]     (default: build-bench)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build-bench}

scripts/setup.sh
benchmarks=()
for source in bench/*.cc; do
  benchmarks+=("$(basename "$source" .cc)")
done
output_dir="$build_dir/bench-output"
mkdir -p "$output_dir"
# The build's own output only when it fails.
if ! { cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DSARVENDEL_BENCH=ON &&
       cmake --build "$build_dir" -j "$(nproc)" --target "${benchmarks[@]/#/bench_}"; } >"$output_dir/build.txt" 2>&1; then
  cat "$output_dir/build.txt" >&2
  echo "the benchmarks did not build" >&2
  exit 1
fi

# One row per benchmark: name, figure, target, met (tab-separated).
rows=()
failed=0
for name in "${benchmarks[@]}"; do
  output="$output_dir/$name.txt"
  status=0
  "$build_dir/bench/bench_$name" >"$output" 2>&1 || status=$?
  # The last line that is not blank, without the terminal colours a benchmark library adds.
  last=$(sed 's/\x1b\[[0-9;]*m//g' "$output" | grep -v '^[[:space:]]*$' | tail -n 1 || true)
  row=$(printf '%s\n' "$last" | sed -n -E \
    's/^([^:]*): (.*) \(target (<=|>=|<|>) ([0-9]+([.][0-9]+)?)([^)]*)\)$/\1: \2\t\3 \4\6\t\3\t\4\t\2/p')
  if [[ $status -ne 0 || -z "$row" ]]; then
    rows+=("$name"$'\t'"${last:-no output} (status $status)"$'\t'"-"$'\t'"FAILED")
    failed=1
    continue
  fi
  IFS=$'\t' read -r figure target op bound value <<<"$row"
  # The figure's number is the first number of its value ("ratio 1.12", "0.412 us per call").
  number=$(grep -oE '[0-9]+([.][0-9]+)?' <<<"$value" | head -n 1)
  met=$(awk -v x="$number" -v op="$op" -v y="$bound" 'BEGIN {
    ok = (op == "<=") ? x <= y : (op == ">=") ? x >= y : (op == "<") ? x < y : x > y
    print ok ? "yes" : "no" }')
  rows+=("$name"$'\t'"$figure"$'\t'"$target"$'\t'"$met")
done

{
  printf 'benchmark\tfigure\ttarget\tmet\n'
  printf '%s\n' "${rows[@]}"
} | awk -F '\t' '
  { for (i = 1; i <= NF; i++) { cell[NR, i] = $i; if (length($i) > width[i]) width[i] = length($i) } }
  END {
    for (r = 1; r <= NR; r++) {
      line = ""
      for (i = 1; i <= 4; i++) line = line sprintf(i < 4 ? "%-" width[i] "s  " : "%s", cell[r, i])
      print line
      if (r == 1) {
        rule = ""
        for (i = 1; i <= 4; i++) { s = sprintf("%" width[i] "s", ""); gsub(/ /, "-", s); rule = rule s (i < 4 ? "  " : "") }
        print rule
      }
    }
  }'
echo "(full outputs in $output_dir/)"
exit "$failed"
