#!/usr/bin/env bash
# Builds and runs every test: the plain build, the browser build (scenario scripts under node,
# the page in headless chromium), then the sanitizer build (ASan + UBSan), then the fuzzers for
# a bounded time, side by side. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
scripts/bootstrap

jobs=$(nproc 2>/dev/null || echo 2)
fuzz_seconds=${CITYPATROL_FUZZ_SECONDS:-30}

echo "== release build and tests"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"

echo "== browser build and tests"
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
ctest --preset web -j "$jobs"

echo "== sanitizer build and tests"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --preset sanitize -j "$jobs"

# the fuzzers are independent: as many side by side as there are cores, each for its own time
echo "== fuzzers (${fuzz_seconds} s each, ${jobs} at a time)"
run_fuzzer() {
  local fuzzer=$1 name corpus seeds status=0
  name=$(basename "$fuzzer")
  corpus=build/sanitize/fuzz-corpus/$name
  mkdir -p "$corpus" "build/sanitize/fuzz-artifacts/$name"
  seeds=fuzz/seeds/${name#fuzz_}
  [ -d "$seeds" ] || seeds=
  # each in a folder of its own, where libFuzzer leaves a failing input
  "$fuzzer" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
    -artifact_prefix="build/sanitize/fuzz-artifacts/$name/" "$corpus" $seeds >"build/sanitize/$name.log" 2>&1 || status=$?
  echo "$status" >"build/sanitize/$name.status"
}
names=()
for fuzzer in build/sanitize/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
  name=$(basename "$fuzzer")
  echo "-- $name"
  rm -f "build/sanitize/$name.status"
  run_fuzzer "$fuzzer" &
  names+=("$name")
done
wait
failed=0
for name in "${names[@]}"; do
  [ "$(cat "build/sanitize/$name.status" 2>/dev/null)" = 0 ] && continue
  tail -n 40 "build/sanitize/$name.log"
  echo "$name found a failure (artifacts in build/sanitize/fuzz-artifacts/$name)"
  failed=1
done
[ "$failed" -eq 0 ] || exit 1
echo "== all tests passed"
