#!/bin/sh
# Times the F4 engine (bench program f4_solve, whole process) and Singular's
# std over the same prime on the same inputs, median of 3 runs each, and
# prints the ratio ours/Singular per system and their geometric mean.
#
#   bench/f4_vs_singular.sh BUILD_DIR INPUT...      (inputs: files *.in)
# Singular is for measurement only (Debian package singular).
set -eu
build=$1
shift
solve=$build/bench/f4_solve
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

seconds() {  # the wall seconds of one run of the command
    start=$(date +%s.%N)
    "$@" >"$scratch/out" 2>/dev/null
    end=$(date +%s.%N)
    echo "$end - $start" | bc
}
median3() { printf '%s\n' "$@" | sort -g | sed -n 2p; }

printf '%-24s %6s %6s %9s %9s %7s\n' system ours peer ours_s peer_s ratio
logsum=0
count=0
for input in "$@"; do
    name=$(basename "$input" .in)
    "$solve" --singular-script "$input" >"$scratch/script.sing"
    a=$(seconds timeout 120 "$solve" "$input")
    ours=$(cut -f2 "$scratch/out")
    b=$(seconds timeout 120 "$solve" "$input")
    c=$(seconds timeout 120 "$solve" "$input")
    x=$(seconds timeout 300 Singular -q "$scratch/script.sing")
    peer=$(tr -d ' ' <"$scratch/out")
    y=$(seconds timeout 300 Singular -q "$scratch/script.sing")
    z=$(seconds timeout 300 Singular -q "$scratch/script.sing")
    t=$(median3 "$a" "$b" "$c")
    s=$(median3 "$x" "$y" "$z")
    ratio=$(echo "scale=4; $t / $s" | bc)
    logsum=$(echo "scale=8; $logsum + l($ratio)" | bc -l)
    count=$((count + 1))
    printf '%-24s %6s %6s %9.3f %9.3f %7.3f\n' "$name" "$ours" "$peer" "$t" "$s" "$ratio"
done
printf 'geometric mean of ours/peer: %.3f\n' "$(echo "e($logsum / $count)" | bc -l)"
