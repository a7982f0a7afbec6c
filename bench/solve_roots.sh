#!/usr/bin/env bash
# The roots' side of solving: `groebner --threads 1 --complex` beside `--solve`
# on the same system, and systems of many roots, with a previous binary
# (BEFORE) timed beside ours in the same run. All pinned to one core
# (taskset), whole processes under a time limit. Prints per system the real
# and complex solutions written, the seconds of each run, ours --complex over
# ours --solve, and ours over BEFORE for both. msolve writes no complex
# solutions, so --solve is the yardstick of --complex.
# Systems: a name of bench/inputs (its grevlex file), or x1000 (x^1000 -x -1)
# or roots-10-10-10 (x^10 -2, y^10 -3, z^10 -5: 1,000 points).
# Usage: [BEFORE=path/to/groebner] bench/solve_roots.sh [-t SECONDS] [SYSTEM...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
limit=60
if [[ ${1:-} == -t ]]; then
    limit=$2
    shift 2
fi
systems=("$@")
[[ ${#systems[@]} -gt 0 ]] || systems=(cyclic-5 katsura-5 katsura-6 katsura-7 cyclic-6 eco-8 reimer-4
                                      x1000 roots-10-10-10)
ours=$("$root/scripts/build-release.sh")
before=${BEFORE:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf 'grevlex\n1\nx\n1\nx^1000 -x -1\n' >"$scratch/x1000.in"
printf 'grevlex\n3\nx\ny\nz\n3\nx^10 -2\ny^10 -3\nz^10 -5\n' >"$scratch/roots-10-10-10.in"

inputOf() {
    if [[ -f $scratch/$1.in ]]; then
        echo "$scratch/$1.in"
    else
        echo "$root/bench/inputs/$1.grevlex.in"
    fi
}

# Runs a command on core 1 under the limit; prints "seconds lines" ("- -" on a timeout).
measure() {
    local start end status=0
    start=$(date +%s.%N)
    taskset -c 1 timeout "$limit" "$@" "$scratch/out" >/dev/null 2>&1 || status=$?
    end=$(date +%s.%N)
    if [[ $status -ne 0 ]]; then
        echo "- -"
    else
        echo "$(echo "$end - $start" | bc -l | xargs printf '%.3f') $(wc -l <"$scratch/out")"
    fi
}

ratio() {
    if [[ $1 == - || $2 == - ]]; then echo -; else echo "$1 / ($2 + 0.005)" | bc -l | xargs printf '%.2f'; fi
}

printf '%-15s %5s %6s %8s %9s %8s %9s %9s %9s %9s\n' system real all solve_s complex_s cx/solve \
    before_sv before_cx sv/before cx/before
for system in "${systems[@]}"; do
    input=$(inputOf "$system")
    read -r solveSeconds real < <(measure "$ours" --threads 1 --solve "$input")
    read -r complexSeconds all < <(measure "$ours" --threads 1 --complex "$input")
    beforeSolve=- beforeComplex=-
    if [[ -n $before ]]; then
        read -r beforeSolve _ < <(measure "$before" --threads 1 --solve "$input")
        read -r beforeComplex _ < <(measure "$before" --threads 1 --complex "$input")
    fi
    printf '%-15s %5s %6s %8s %9s %8s %9s %9s %9s %9s\n' "$system" "$real" "$all" "$solveSeconds" \
        "$complexSeconds" "$(ratio "$complexSeconds" "$solveSeconds")" "$beforeSolve" \
        "$beforeComplex" "$(ratio "$solveSeconds" "$beforeSolve")" \
        "$(ratio "$complexSeconds" "$beforeComplex")"
done
