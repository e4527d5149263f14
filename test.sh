#!/usr/bin/env bash
# Builds and runs every test: the plain build, the browser build (scenario scripts under node,
# the page in headless chromium), then the sanitizer build (ASan + UBSan), then the fuzzers for
# a bounded time. Exits non-zero on any failure.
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

echo "== fuzzers (${fuzz_seconds} s each)"
for fuzzer in build/sanitize/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  corpus=build/sanitize/fuzz-corpus/$name
  mkdir -p "$corpus"
  seeds=fuzz/seeds/${name#fuzz_}
  [ -d "$seeds" ] || seeds=
  echo "-- $name"
  "$fuzzer" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
    "$corpus" $seeds >"build/sanitize/$name.log" 2>&1 || {
    tail -n 40 "build/sanitize/$name.log"
    echo "$name found a failure (artifacts in the working directory)"
    exit 1
  }
done
echo "== all tests passed"
