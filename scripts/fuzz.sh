#!/bin/bash
# Builds the libFuzzer targets with clang in build-fuzz and fuzzes each for a
# bounded time on a copy of its seed corpus (libFuzzer adds what it finds to
# the corpus it is given; the committed one stays as it is). The fuzzing runs
# the build with coverage alone, several times faster; then every input of
# the grown corpus is replayed on the build with AddressSanitizer and
# UndefinedBehaviorSanitizer. Targets run side by side as far as the cores
# allow, each on one core: SECONDS bounds each target, whatever the machine,
# but for the record display, which plans and checks a whole screen for every
# input and so gets three times as long.
#
# Prints each target's executions, its coverage, and what the replay ran;
# fails when a target finds a crash, a broken invariant or a hang, or the
# replay a sanitizer report, a leak or a hang. The input is kept in
# build-fuzz/findings/NAME/.
#
# Usage: scripts/fuzz.sh [seconds per target (three times that for the record
# display), default 60]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
build="build-fuzz"
targets="record_display number_reader key_decoder line_editor menu_text_reader"
# The seconds `target` fuzzes for.
seconds_for() {
  if [ "$1" = record_display ]; then echo $((3 * seconds)); else echo "$seconds"; fi
}
# An input that runs this long is a hang.
timeout=10

# The preset "fuzz" builds in $build with clang.
cmake --preset fuzz >/dev/null
binaries=""
for target in $targets; do
  binaries="$binaries ${target}_fuzz ${target}_fuzz_sanitized"
done
# shellcheck disable=SC2086  # One --target option for each binary.
cmake --build "$build" -j "$(nproc)" --target $binaries

# The statistic `name` from a log written with -print_final_stats=1.
final_stat() {
  sed -n "s/^stat::$1: *//p" "$2"
}

# The coverage a libFuzzer log ends with: "cov: N ft: N".
final_coverage() {
  grep -o 'DONE *cov: [0-9]* ft: [0-9]*' "$1" | sed 's/DONE *//' || true
}

# What a libFuzzer log says of its finding.
finding() {
  grep -E 'ERROR|fuzz invariant|SUMMARY|Test unit written' "$1" || tail -20 "$1"
}

# Fuzzes one target, then replays its grown corpus under the sanitizers.
# Writes its report to $build/fuzz-TARGET.report, "failed" to
# $build/fuzz-TARGET.failed when it found anything.
fuzz_target() {
  local target="$1"
  local binary="$build/tests/fuzz/${target}_fuzz"
  local findings="$build/findings/$target"
  local log="$build/fuzz-$target.log"
  local replay_log="$build/fuzz-$target-replay.log"
  local report="$build/fuzz-$target.report"
  local corpus status=0 replay_status=0 target_seconds
  target_seconds=$(seconds_for "$target")
  corpus=$(mktemp -d)
  cp tests/fuzz/corpus/"$target"/* "$corpus"/
  mkdir -p "$findings"

  "$binary" -max_total_time="$target_seconds" -print_final_stats=1 -timeout="$timeout" \
    -artifact_prefix="$findings/" "$corpus" >"$log" 2>&1 || status=$?
  "${binary}_sanitized" -runs=0 -print_final_stats=1 -timeout="$timeout" \
    -artifact_prefix="$findings/" "$corpus" >"$replay_log" 2>&1 || replay_status=$?
  rm -rf "$corpus"

  local executions coverage replayed replay_coverage
  executions=$(final_stat number_of_executed_units "$log")
  coverage=$(final_coverage "$log")
  replayed=$(final_stat number_of_executed_units "$replay_log")
  replay_coverage=$(final_coverage "$replay_log")
  {
    echo "fuzz: $target: ${executions:-?} executions in $target_seconds s" \
      "($(final_stat average_exec_per_sec "$log") a second)${coverage:+, $coverage}"
    echo "fuzz: $target: ${replayed:-?} inputs replayed under the sanitizers${replay_coverage:+, $replay_coverage}"
    if [ "$status" -ne 0 ]; then
      echo "fuzz: $target FAILED (status $status); input kept in $findings/, log in $log;" \
        "${binary}_sanitized INPUT runs it under the sanitizers"
      finding "$log"
    fi
    if [ "$replay_status" -ne 0 ]; then
      echo "fuzz: $target FAILED its replay under the sanitizers (status $replay_status);" \
        "input kept in $findings/, log in $replay_log"
      finding "$replay_log"
    fi
  } >"$report"
  if [ "$status" -ne 0 ] || [ "$replay_status" -ne 0 ]; then
    touch "$build/fuzz-$target.failed"
  fi
}

# One target a core; fuzz_target reports through files, so a wait that
# returns a target's status stops nothing.
cores=$(nproc)
for target in $targets; do
  rm -f "$build/fuzz-$target.report" "$build/fuzz-$target.failed"
  while [ "$(jobs -rp | wc -l)" -ge "$cores" ]; do
    wait -n || true
  done
  fuzz_target "$target" &
done
wait

failed=""
for target in $targets; do
  if [ ! -e "$build/fuzz-$target.report" ]; then
    echo "fuzz: $target: the script stopped before its report" >&2
    failed="$failed $target"
  elif [ -e "$build/fuzz-$target.failed" ]; then
    cat "$build/fuzz-$target.report" >&2
    failed="$failed $target"
  else
    cat "$build/fuzz-$target.report"
  fi
done

if [ -n "$failed" ]; then
  echo "fuzz: findings in:$failed" >&2
  exit 1
fi
