#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz/ with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) into build-fuzz and runs each of them, all at once, for a bounded
# time from a copy of its committed corpus plus its regression inputs. Fails when a target
# crashes, fails one of its own checks, hangs or runs out of memory; the input that did it is left
# in build-fuzz/fuzz-artifacts/<target>/ and the target's output in build-fuzz/fuzz-logs/.
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build_dir=build-fuzz

scripts/setup.sh --fuzz
CC=clang CXX=clang++ cmake -S . -B "$build_dir" -DSARVENDEL_FUZZ=ON -DSARVENDEL_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target fuzz_targets

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
logs="$build_dir/fuzz-logs"
artifacts="$build_dir/fuzz-artifacts"
rm -rf "$logs" "$artifacts"
mkdir -p "$logs"

declare -A pids=()
for corpus in tests/fuzz/corpus/*/; do
  target=$(basename "$corpus")
  options=(-max_total_time="$seconds" -timeout=30 -print_final_stats=1)
  case "$target" in
    # These keep the app's state from input to input (caches, queued tasks, connections), so the
    # leak check after each input would report the state, and would scan the heap every time.
    game_call | http_answer) options+=(-detect_leaks=0) ;;
  esac
  mkdir -p "$scratch/$target/corpus" "$scratch/$target/tmp" "$artifacts/$target"
  cp -r "$corpus". "$scratch/$target/corpus/"
  inputs=("$scratch/$target/corpus")
  [[ -d tests/fuzz/regressions/$target ]] && inputs+=("tests/fuzz/regressions/$target")
  # New inputs go to the first folder only: the copy, never the repository.
  TMPDIR="$scratch/$target/tmp" "$build_dir/fuzz_$target" "${options[@]}" \
    -artifact_prefix="$artifacts/$target/" "${inputs[@]}" >"$logs/$target.log" 2>&1 &
  pids[$target]=$!
done

failed=()
for target in "${!pids[@]}"; do
  if wait "${pids[$target]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$logs/$target.log" | grep -o '[0-9]*$' || true)
    echo "fuzz $target: ${runs:-?} inputs in ${seconds} s, no failure"
  else
    failed+=("$target")
    echo "fuzz $target: FAILED (log $logs/$target.log, inputs in $artifacts/$target/)"
    grep -E -A12 'ERROR:|fuzz check failed|runtime error' "$logs/$target.log" | head -40 || true
  fi
done
[[ ${#failed[@]} -eq 0 ]]
