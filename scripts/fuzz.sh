#!/bin/bash
# Builds the libFuzzer targets with clang in build-fuzz and runs each for a
# bounded time on a copy of its seed corpus (libFuzzer adds what it finds to
# the corpus it is given; the committed one stays as it is). Prints each
# target's executions; fails when any target finds a crash, a broken
# invariant, a leak or a hang, and keeps the input in build-fuzz/findings/.
#
# Usage: scripts/fuzz.sh [seconds per target, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
build=build-fuzz
targets="record_display number_reader key_decoder line_editor"

CXX=clang++ cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSWLEDIT_TESTS=ON -DSWLEDIT_FUZZ=ON -DSWLEDIT_BENCHMARKS=OFF >/dev/null
for target in $targets; do
  cmake --build "$build" -j "$(nproc)" --target "${target}_fuzz"
done

failed=""
for target in $targets; do
  corpus=$(mktemp -d)
  cp tests/fuzz/corpus/"$target"/* "$corpus"/
  findings="$build/findings/$target"
  mkdir -p "$findings"
  log="$build/fuzz-$target.log"
  status=0
  "$build/tests/fuzz/${target}_fuzz" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
    -artifact_prefix="$findings/" "$corpus" >"$log" 2>&1 || status=$?
  rm -rf "$corpus"
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  coverage=$(grep -o 'DONE *cov: [0-9]* ft: [0-9]*' "$log" | sed 's/DONE *//' || true)
  echo "fuzz: $target: ${executions:-?} executions in ${seconds} s${coverage:+ ($coverage)}"
  if [ "$status" -ne 0 ]; then
    echo "fuzz: $target FAILED (status $status); input kept in $findings/, log in $log" >&2
    grep -E 'ERROR|fuzz invariant|SUMMARY|Test unit written' "$log" >&2 || tail -20 "$log" >&2
    failed="$failed $target"
  fi
done

if [ -n "$failed" ]; then
  echo "fuzz: findings in:$failed" >&2
  exit 1
fi
