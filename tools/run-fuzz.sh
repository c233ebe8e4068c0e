#!/usr/bin/env bash
# Runs the fuzz harnesses of tests/fuzz/ as built in a libFuzzer build folder, one after the
# other, each for the given seconds (`make fuzz`), or measures their line coverage over what the
# fuzzing found (`make fuzz-coverage`).
#
#   tools/run-fuzz.sh BUILD SECONDS [HARNESS...]   fuzz; BUILD configured with VESPERON_FUZZ=ON
#   tools/run-fuzz.sh --coverage BUILD CORPORA [HARNESS...]
#                                                  BUILD configured with VESPERON_FUZZ_COVERAGE=ON;
#                                                  CORPORA the folder the fuzzing kept its finds in
#
# What each fuzzer finds beyond its seeds is kept in BUILD/fuzz/corpus/HARNESS and read again by
# the next run; an input that breaks a harness is saved as BUILD/fuzz/artifacts/HARNESS-crash-…
# and ends this script with status 1 once every harness has had its turn.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# AddressSanitizer's default quarantine, 256 MB, is far more than inputs of a few kilobytes need
# to catch a use after free, and would take a gigabyte of a shared machine within minutes.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=64}"
SOURCE="$ROOT/tests/fuzz"
ALL=(inifile httpreply soundprobe commandline)

# A sound probe's frame search looks further than libFuzzer's usual 4096 bytes.
max_len() {
  case "$1" in
    soundprobe) echo 16384 ;;
    *) echo 4096 ;;
  esac
}

coverage() {
  local build corpora
  build="$(cd "$1" && pwd)"
  corpora="$2"
  shift 2
  local harnesses=("$@")
  [ ${#harnesses[@]} -gt 0 ] || harnesses=("${ALL[@]}")
  local out="$build/fuzz/coverage"
  rm -rf "$out"
  mkdir -p "$out"
  for h in "${harnesses[@]}"; do
    local inputs=("$SOURCE/corpus/$h")
    [ -d "$corpora/$h" ] && [ -n "$(ls -A "$corpora/$h")" ] && inputs+=("$corpora/$h")
    LLVM_PROFILE_FILE="$out/$h.profraw" "$build/tests/fuzz/fuzz_$h" --runs 0 "${inputs[@]}"
    llvm-profdata merge -o "$out/$h.profdata" "$out/$h.profraw"
    echo "== fuzz_$h: lines of the units it reaches"
    # The units only: the harness and the driver are not what is measured.
    llvm-cov report "$build/tests/fuzz/fuzz_$h" -instr-profile="$out/$h.profdata" \
      -ignore-filename-regex='tests/fuzz/(driver|fuzz_[a-z]+)\.cpp$|fuzzcheck\.h$' \
      | sed "s|$ROOT/||" \
      | awk 'NR == 1 { printf "  %-36s %8s %8s %8s\n", "file", "lines", "missed", "covered" }
             NR > 1 && $1 != "" && $1 !~ /^-/ { printf "  %-36s %8s %8s %8s\n", $1, $8, $9, $10 }'
  done
}

if [ "${1:-}" = "--coverage" ]; then
  shift
  [ $# -ge 2 ] || { echo "usage: $0 --coverage BUILD CORPORA [HARNESS...]" >&2; exit 2; }
  coverage "$@"
  exit 0
fi

[ $# -ge 2 ] || { echo "usage: $0 BUILD SECONDS [HARNESS...]" >&2; exit 2; }
build="$(cd "$1" && pwd)"
seconds="$2"
shift 2
harnesses=("$@")
[ ${#harnesses[@]} -gt 0 ] || harnesses=("${ALL[@]}")

failed=()
for h in "${harnesses[@]}"; do
  corpus="$build/fuzz/corpus/$h"
  artifacts="$build/fuzz/artifacts"
  mkdir -p "$corpus" "$artifacts"
  log="$build/fuzz/$h.log"
  echo "fuzz_$h: ${seconds}s"
  # The first folder takes the new finds; the seeds stay as they are in the tree.
  if "$build/tests/fuzz/fuzz_$h" -max_total_time="$seconds" -max_len="$(max_len "$h")" \
    -timeout=10 -print_final_stats=1 -dict="$SOURCE/$h.dict" \
    -artifact_prefix="$artifacts/$h-" "$corpus" "$SOURCE/corpus/$h" >"$log" 2>&1; then
    grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$log" | sed 's/^/  /' || true
  else
    failed+=("$h")
    grep -E 'ERROR|does not hold|runtime error|SUMMARY|Test unit written' "$log" | sed 's/^/  /'
    echo "  full log: $log"
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "broken by an input: ${failed[*]}; run the saved input again with" \
    "$build/tests/fuzz/fuzz_HARNESS FILE" >&2
  exit 1
fi
