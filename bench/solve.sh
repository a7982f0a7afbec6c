#!/usr/bin/env bash
# The solving benchmark: `groebner --solve` side by side with Singular's
# numeric solve.lib (solve(I, 15)) on the same systems in one run, whole
# processes under a time limit. Prints per system the real solutions each
# found, our seconds and peak memory, Singular's seconds, ours/Singular, our
# memory over that of the lex basis alone, and the geometric mean of the
# ratios over the systems both finished. A count that differs is flagged.
# Usage: bench/solve.sh [-t SECONDS] [SYSTEM...]   (default: the solving set)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
limit=120
if [[ ${1:-} == -t ]]; then
    limit=$2
    shift 2
fi
systems=("$@")
[[ ${#systems[@]} -gt 0 ]] || systems=(katsura-5 katsura-6 katsura-7 katsura-8 cyclic-5 cyclic-6
                                      eco-6 eco-7 eco-8 eco-9 noon-4 noon-5 noon-6 reimer-4
                                      reimer-5)
ours=$("$root/scripts/build-release.sh" singular)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Runs a command under the limit; prints "seconds peak-MB" ("- -" on a timeout).
measure() {
    local start end status=0
    start=$(date +%s.%N)
    /usr/bin/time -f '%M' -o "$scratch/rss" timeout "$limit" "$@" >"$scratch/out" 2>/dev/null ||
        status=$?
    end=$(date +%s.%N)
    if [[ $status -ne 0 ]]; then
        echo "- -"
    else
        echo "$(echo "$end - $start" | bc -l | xargs printf '%.2f') $(( $(tail -1 "$scratch/rss") / 1024 ))"
    fi
}

printf '%-12s %6s %6s %9s %8s %9s %8s %8s\n' system ours peer ours_s ours_MB singular_s ratio mem/basis
ratios=()
for system in "${systems[@]}"; do
    input="$root/bench/inputs/$system.grevlex.in"
    sed '1s/.*/lex/' "$input" >"$scratch/lex.in"
    read -r seconds megabytes < <(measure "$ours" --solve "$input" -)
    count=-
    [[ $seconds != - ]] && count=$(wc -l <"$scratch/out")
    read -r _ basisMegabytes < <(measure "$ours" "$scratch/lex.in" -)
    python3 "$root/bench/solve_peer.py" "$input" >"$scratch/peer.sing"
    read -r peerSeconds _ < <(measure Singular -q "$scratch/peer.sing")
    peerCount=-
    [[ $peerSeconds != - ]] && peerCount=$(tail -1 "$scratch/out")
    ratio=-
    if [[ $seconds != - && $peerSeconds != - ]]; then
        ratio=$(echo "$seconds / ($peerSeconds + 0.005)" | bc -l | xargs printf '%.3f')
        ratios+=("$ratio")
    fi
    memory=-
    [[ $megabytes != - && $basisMegabytes != - ]] &&
        memory=$(echo "$megabytes / $basisMegabytes" | bc -l | xargs printf '%.2f')
    flag=""
    [[ $count != - && $peerCount != - && $count != "$peerCount" ]] && flag="  counts differ"
    printf '%-12s %6s %6s %9s %8s %9s %8s %8s%s\n' "$system" "$count" "$peerCount" "$seconds" \
        "$megabytes" "$peerSeconds" "$ratio" "$memory" "$flag"
done
if [[ ${#ratios[@]} -gt 0 ]]; then
    mean=$(printf '%s\n' "${ratios[@]}" | awk '{ s += log($1 + 1e-9) } END { printf "%.3f", exp(s / NR) }')
    echo "geometric mean ours/Singular over ${#ratios[@]} systems: $mean"
fi
