#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (address and undefined-behaviour sanitizers)
# in build-fuzz/ and runs each for SECONDS, from its seed corpus in fuzz/corpus/<target>/.
#   scripts/fuzz.sh SECONDS [TARGET...]   all targets one after another, or the ones named
#   JOBS=N scripts/fuzz.sh SECONDS        N targets at a time (default 1)
# New inputs the fuzzer finds go to build-fuzz/corpus/<target>/ (not committed). A crash, a hang
# (an input running over 10 s) or a sanitizer report stops that target, keeps the input in
# build-fuzz/findings/<target>/ and makes the script exit non-zero. Logs: build-fuzz/logs/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: scripts/fuzz.sh SECONDS [TARGET...]" >&2
  exit 2
fi
shift

scripts/install-deps.sh
# clang-14 with its compiler runtime (libFuzzer and the sanitizers).
missing=()
for p in clang-14 libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

dir=build-fuzz
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTILTLINK_FUZZ=ON \
  -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$dir" --parallel

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for d in fuzz/corpus/*/; do targets+=("$(basename "$d")"); done
fi
mkdir -p "$dir/logs"

run_one() {
  local t="$1" exe="$dir/fuzz/fuzz_$1"
  if [ ! -x "$exe" ]; then
    echo "$t: no such fuzz target" >&2
    return 1
  fi
  mkdir -p "$dir/corpus/$t" "$dir/findings/$t"
  local log="$dir/logs/$t.log" rc=0
  ASAN_OPTIONS=abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$dir/findings/$t/" "$dir/corpus/$t" "fuzz/corpus/$t" >"$log" 2>&1 || rc=$?
  local execs
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1 || true)
  if [ "$rc" -ne 0 ]; then
    echo "$t: FAILED (exit $rc) after ${execs} executions; see $log and $dir/findings/$t/"
    return 1
  fi
  echo "$t: ok, ${seconds} s, ${execs} executions, $(ls "$dir/corpus/$t" | wc -l) inputs in $dir/corpus/$t"
}

jobs="${JOBS:-1}"
status=0
pids=()
names=()
for t in "${targets[@]}"; do
  run_one "$t" &
  pids+=($!)
  names+=("$t")
  if [ ${#pids[@]} -ge "$jobs" ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
    names=("${names[@]:1}")
  fi
done
for p in "${pids[@]}"; do wait "$p" || status=1; done
exit $status
