#!/usr/bin/env bash
# `groebner --solve` side by side with msolve's real-root isolation in one
# run: both on one core each (taskset), one thread, whole processes under a
# time limit, on the same systems over Q. Prints per system the real
# solutions each found, the seconds and peak memory of both, ours/msolve, and
# the geometric mean of the time ratios over the systems both finished; a
# count that differs is flagged. msolve is not a dependency: MSOLVE names it
# (default /tmp/peers/bin/msolve, as built by the peers' build script).
# Usage: bench/solve_msolve.sh [-t SECONDS] [SYSTEM...]   (default: the solving set)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
msolve=${MSOLVE:-/tmp/peers/bin/msolve}
limit=60
if [[ ${1:-} == -t ]]; then
    limit=$2
    shift 2
fi
systems=("$@")
# The solving set, then systems with multiple points (bench/inputs/*-double: the
# last equation squared; fat-points: eight points of several multiplicities; fat-origin: one point of
# multiplicity 19).
[[ ${#systems[@]} -gt 0 ]] || systems=(katsura-5 katsura-6 katsura-7 katsura-8 cyclic-5 cyclic-6
                                      eco-6 eco-7 eco-8 eco-9 noon-4 noon-5 noon-6 reimer-4
                                      reimer-5 katsura-6-double katsura-7-double
                                      cyclic-5-double eco-7-double fat-points fat-origin)
ours=$("$root/scripts/build-release.sh")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Runs a command on core 1 under the limit; prints "seconds peak-MB" ("- -" on a timeout).
measure() {
    local start end status=0
    start=$(date +%s.%N)
    /usr/bin/time -f '%M' -o "$scratch/rss" taskset -c 1 timeout "$limit" "$@" \
        >"$scratch/stdout" 2>/dev/null || status=$?
    end=$(date +%s.%N)
    if [[ $status -ne 0 ]]; then
        echo "- -"
    else
        echo "$(echo "$end - $start" | bc -l | xargs printf '%.3f') $(( $(tail -1 "$scratch/rss") / 1024 ))"
    fi
}

# The points in msolve's output: [0, [1, [point, point, ...]]], a point a list of intervals.
msolvePoints() {
    python3 -c 'import re,sys; t=open(sys.argv[1]).read(); print(0 if "[[[" not in t else len(re.findall(r"\]\]\s*,\s*\[\[", t)) + 1)' "$1"
}

printf '%-12s %6s %6s %8s %7s %8s %7s %7s\n' system ours peer ours_s ours_MB msolve_s peer_MB ratio
ratios=()
for system in "${systems[@]}"; do
    input="$root/bench/inputs/$system.grevlex.in"
    read -r seconds megabytes < <(measure "$ours" --threads 1 --solve "$input" "$scratch/ours.out")
    count=-
    [[ $seconds != - ]] && count=$(wc -l <"$scratch/ours.out")
    python3 "$root/bench/msolve_peer.py" input "$input" 0 >"$scratch/peer.ms"
    read -r peerSeconds peerMegabytes < <(measure "$msolve" -f "$scratch/peer.ms" -o "$scratch/peer.out" -t 1)
    peerCount=-
    [[ $peerSeconds != - ]] && peerCount=$(msolvePoints "$scratch/peer.out")
    ratio=-
    if [[ $seconds != - && $peerSeconds != - ]]; then
        ratio=$(echo "$seconds / ($peerSeconds + 0.005)" | bc -l | xargs printf '%.2f')
        ratios+=("$ratio")
    fi
    flag=""
    [[ $count != - && $peerCount != - && $count != "$peerCount" ]] && flag="  counts differ"
    printf '%-12s %6s %6s %8s %7s %8s %7s %7s%s\n' "$system" "$count" "$peerCount" "$seconds" \
        "$megabytes" "$peerSeconds" "$peerMegabytes" "$ratio" "$flag"
done
if [[ ${#ratios[@]} -gt 0 ]]; then
    python3 -c 'import math,sys; r=[float(x) for x in sys.argv[1:]]; print(f"geometric mean ours/msolve over {len(r)} systems: {math.exp(sum(map(math.log, r)) / len(r)):.2f}")' "${ratios[@]}"
fi
