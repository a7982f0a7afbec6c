#!/usr/bin/env bash
# Times the release build on benchmark inputs, from reading "input" to writing
# "output", and checks the number of basis elements against the known sizes.
# Usage: bench.sh [-t SECONDS] [INPUT...]
#   default inputs: every *.in of the benchmark folder (../shared/bench/inputs)
#   -t: give up on one input after this many seconds (default 60)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bench=${GROEBNER_BENCH:-$root/../shared/bench}
limit=60
if [[ ${1:-} == -t ]]; then limit=$2; shift 2; fi

"$root/scripts/install-deps.sh" cmake g++ make libgmp-dev libflint-dev libcli11-dev time
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" -j "$(nproc)" --target groebner >/dev/null
binary="$root/build/groebner"

inputs=("$@")
[[ ${#inputs[@]} -eq 0 ]] && inputs=("$bench"/inputs/*.in)

expected_size() {
    awk -F'\t' -v file="$1" '$1 == file { print $2 }' "$bench/expected-sizes.tsv" 2>/dev/null
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf '%-28s %10s %10s %8s %8s  %s\n' input seconds max_rss_kb basis known verdict
for input in "${inputs[@]}"; do
    name=$(basename "$input")
    cp "$input" "$scratch/input"
    rm -f "$scratch/output"
    status=0
    ( cd "$scratch" && exec /usr/bin/time -f '%e %M' -o "$scratch/time" \
        timeout "$limit" "$binary" ) 2>"$scratch/stderr" || status=$?
    read -r seconds rss < <(tail -n 1 "$scratch/time") || { seconds=-; rss=-; }
    known=$(expected_size "$name")
    if [[ $status -eq 124 ]]; then
        printf '%-28s %10s %10s %8s %8s  %s\n' "$name" ">$limit" - - "${known:--}" timeout
        continue
    fi
    size=$(wc -l <"$scratch/output" 2>/dev/null || echo -)
    verdict=ok
    [[ $status -ne 0 ]] && verdict="exit $status"
    [[ -n $known && $size != "$known" ]] && verdict="WRONG SIZE"
    [[ -z $known && $verdict == ok ]] && verdict="no reference"
    printf '%-28s %10s %10s %8s %8s  %s\n' "$name" "$seconds" "$rss" "$size" "${known:--}" "$verdict"
done
