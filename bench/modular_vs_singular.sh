#!/bin/sh
# Times the program (whole process, default modular engine) against Singular's
# std over Q on the same inputs, one run each: one thread --probabilistic, one
# thread proven, all threads proven; wall seconds, peak memory of the one
# thread proven run and of Singular, and the ratios ours/Singular with their
# geometric means.
#
#   bench/modular_vs_singular.sh PROGRAM INPUT...      (inputs: files *.in)
# Singular is for measurement only (Debian package singular).
set -eu
program=$1
shift
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A Singular script for one input file: the ring over Q in its order, the
# ideal, and the reduced basis.
singular_script() {
    awk 'function star(text,   out, at) {  # 2x -> 2*x: Singular wants the product sign
             out = ""
             while (match(text, /(^|[ +-])[0-9]+[A-Za-z_]/)) {
                 at = RSTART + RLENGTH - 1
                 out = out substr(text, 1, at - 1) "*"
                 text = substr(text, at)
             }
             return out text
         }
         NR == 1 { order = $1 == "lex" ? "lp" : ($1 == "grlex" ? "Dp" : "dp"); next }
         NR == 2 { n = $1; next }
         NR <= 2 + n { vars = vars (NR > 3 ? "," : "") $1; next }
         NR == 3 + n { m = $1; printf "ring r = 0, (%s), %s;\nideal i =\n", vars, order; next }
         NR <= 3 + n + m { printf "%s%s\n", star($0), NR < 3 + n + m ? "," : ";" }
         END { print "option(redSB); option(redTail); ideal g = std(i); print(size(g)); quit;" }' "$1"
}

# "seconds peak_KiB" of one run, or "- -" when it fails or times out.
measure() {
    if /usr/bin/time -f '%e %M' -o "$scratch/time" timeout 600 "$@" >"$scratch/stdout" 2>&1 &&
        ! grep -q '^ *?' "$scratch/stdout"; then
        cat "$scratch/time"
    else
        echo "- -"
    fi
}

ratio() { [ "$1" = - ] || [ "$2" = - ] && echo - || echo "scale=3; $1 / $2" | bc; }

printf '%-20s %8s %8s %8s %8s | %6s %6s %6s | %8s %8s\n' system prob1 proof1 proofN \
    singular r_prob1 r_prf1 r_prfN mem_KiB sing_KiB
sum1=0 sum2=0 sum3=0 count=0
for input in "$@"; do
    name=$(basename "$input" .in)
    singular_script "$input" >"$scratch/script.sing"
    set -- $(measure "$program" --threads 1 --probabilistic "$input" "$scratch/out"); p1=$1
    set -- $(measure "$program" --threads 1 "$input" "$scratch/out"); q1=$1 m1=$2
    set -- $(measure "$program" "$input" "$scratch/out"); qn=$1
    set -- $(measure Singular -q "$scratch/script.sing"); s=$1 ms=$2
    a=$(ratio "$p1" "$s") b=$(ratio "$q1" "$s") c=$(ratio "$qn" "$s")
    printf '%-20s %8s %8s %8s %8s | %6s %6s %6s | %8s %8s\n' "$name" "$p1" "$q1" "$qn" "$s" \
        "$a" "$b" "$c" "$m1" "$ms"
    if [ "$a" != - ] && [ "$b" != - ] && [ "$c" != - ]; then
        # Both sides round to 0.01 s: a floor keeps the logarithms finite.
        for r in a b c; do eval "v=\$$r"; [ "$(echo "$v < 0.01" | bc)" = 1 ] && eval "$r=0.01"; done
        sum1=$(echo "$sum1 + l($a)" | bc -l) sum2=$(echo "$sum2 + l($b)" | bc -l)
        sum3=$(echo "$sum3 + l($c)" | bc -l) count=$((count + 1))
    fi
done
[ "$count" -gt 0 ] && printf 'geometric means over %d systems: prob1 %.3f  proof1 %.3f  proofN %.3f\n' \
    "$count" "$(echo "e($sum1 / $count)" | bc -l)" "$(echo "e($sum2 / $count)" | bc -l)" \
    "$(echo "e($sum3 / $count)" | bc -l)"
