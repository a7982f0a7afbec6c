#!/usr/bin/env bash
# Times `groebner --intersect FILE`, `--quotient FILE`, `--radical`,
# `--lift FILE` and `--components` (proven, the default engine) against
# Singular's intersect, quotient and radical (primdec.lib), each followed by
# std, lift, and minAssGTZ with std of each prime, on the same ideals: one
# run each, whole process; checks that the bases agree up to constant factors
# (the components: the same primes with the same numbers of solutions; the
# cofactors, which are not unique: Singular multiplies ours out) and shows
# the ratios ours/Singular with their geometric mean. A lift problem lifts
# the input's reduced basis, Singular's lift(i, std(i)). Singular is for
# measurement only (Debian package singular).
#
#   bench/ideals_vs_singular.sh [-t SECONDS]
#   -t  time limit of one run (default 60)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
limit=60
if [[ ${1-} == -t ]]; then limit=$2; shift 2; fi
command -v Singular >/dev/null || { echo "Singular is not installed (apt-get install singular)" >&2; exit 1; }
ours=$("$root/scripts/build-release.sh")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
inputs=$root/bench/inputs

# An input file with its first polynomial squared: a zero-dimensional ideal
# that is not radical (SymPy expands the square).
squared_first() {
    python3 - "$1" <<'PY'
import sys
lines = open(sys.argv[1]).read().split("\n")
first = 2 + int(lines[1]) + 1  # the order, the count, the names, the count
# Expanded, in the syntax bench/singular_peer.py reads as well.
import re
import sympy
text = re.sub(r"(\d)([A-Za-z])", r"\1*\2", lines[first]).replace("^", "**")
square = sympy.expand(sympy.sympify(text) ** 2)
lines[first] = str(square).replace("**", "^")
print("\n".join(lines), end="")
PY
}

# operation|input|the other ideal's lines (\n between them)
problems=(
    "intersect|cyclic-4.grevlex|x1 -x2"
    "intersect|cyclic-5.grevlex|x1 -x2\nx3 -x4"
    "intersect|katsura-4.grevlex|u0^2 -u1"
    "intersect|katsura-5.grevlex|u1*u2 -1"
    "intersect|noon-4.grevlex|x1 -x2"
    "intersect|eco-6.grevlex|x1"
    "intersect|hcyclic-4.grevlex|x1\nx2 -h"
    "intersect|cyclic-4.lex|x1 +x2"
    "quotient|cyclic-4.grevlex|x1 +x3"
    "quotient|cyclic-5.grevlex|x1 -x2"
    "quotient|hcyclic-5.grevlex|h"
    "quotient|katsura-4.grevlex|u1\nu2"
    "quotient|noon-4.grevlex|x1^2 -1"
    "quotient|eco-6.grevlex|x1 -1"
    "quotient|hcyclic-4.grevlex|x1\nh"
    "quotient|katsura-5.lex|u0"
    "radical|katsura-4.grevlex|"
    "radical|katsura-5.grevlex|"
    "radical|eco-6.grevlex|"
    "radical|noon-4.grevlex|"
    "radical|cyclic-5.grevlex|"
    "radical|katsura-4.grevlex|squared"
    "radical|eco-6.grevlex|squared"
    "radical|noon-4.grevlex|squared"
    "lift|cyclic-4.grevlex|basis"
    "lift|cyclic-5.grevlex|basis"
    "lift|cyclic-6.grevlex|basis"
    "lift|katsura-4.grevlex|basis"
    "lift|katsura-5.grevlex|basis"
    "lift|katsura-6.grevlex|basis"
    "lift|eco-6.grevlex|basis"
    "lift|eco-7.grevlex|basis"
    "lift|noon-4.grevlex|basis"
    "lift|hcyclic-4.grevlex|basis"
    "lift|reimer-4.grevlex|basis"
    "lift|trinks.grevlex|basis"
    "components|katsura-4.grevlex|"
    "components|katsura-5.grevlex|"
    "components|eco-6.grevlex|"
    "components|eco-7.grevlex|"
    "components|noon-4.grevlex|"
    "components|cyclic-5.grevlex|"
    "components|reimer-4.grevlex|"
    "components|trinks.grevlex|"
    "components|fee-1.grevlex|"
    "components|cassou.grevlex|"
    "components|caprasse.grevlex|"
    "components|redeco-7.grevlex|"
    "components|weispfenning-94.grevlex|"
)

# Wall seconds of one command, or "-" past the limit; its output in $scratch/out.
seconds() {
    local start end
    start=$(date +%s.%N)
    if ! timeout "$limit" "$@" >"$scratch/out" 2>/dev/null; then echo -; return; fi
    end=$(date +%s.%N)
    echo "t = $end - $start; if (t < 0.001) t = 0.001; t" | bc -l | xargs printf '%.3f'
}

printf '%-10s %-20s %-18s %9s %9s %8s  %s\n' operation input other ours Singular ours/S agree
sum=0 counted=0
for problem in "${problems[@]}"; do
    IFS='|' read -r operation name other <<<"$problem"
    input=$inputs/$name.in
    options=("--$operation")
    if [[ $operation == lift ]]; then
        "$ours" -q "$input" "$scratch/file"  # the reduced basis, to lift
        options+=("$scratch/file")
    elif [[ $operation == radical || $operation == components ]]; then
        if [[ $other == squared ]]; then
            squared_first "$input" >"$scratch/input"
            input=$scratch/input
        fi
    else
        printf "$other\n" >"$scratch/file"
        options+=("$scratch/file")
    fi
    python3 "$root/bench/singular_peer.py" script "$input" 0 "${options[@]}" >"$scratch/session.sing"
    mine=$(seconds "$ours" -q "${options[@]}" "$input" -)
    cp "$scratch/out" "$scratch/ours"
    theirs=$(seconds Singular -q "$scratch/session.sing")
    agree=-
    ratio=-
    if [[ $mine != - && $theirs != - ]]; then
        if [[ $operation == lift ]]; then
            python3 "$root/bench/singular_peer.py" liftcheck "$input" 0 "$scratch/file" \
                "$scratch/ours" >"$scratch/check.sing"
            if [[ $(Singular -q "$scratch/check.sing") == 1 ]]; then agree=yes; else agree=NO; fi
        elif python3 "$root/bench/singular_peer.py" \
            "$([[ $operation == components ]] && echo samecomponents || echo same)" \
            "$input" 0 "$scratch/ours" "$scratch/out" \
            >"$scratch/difference"; then agree=yes; else agree="NO: $(head -c 120 "$scratch/difference")"; fi
        ratio=$(echo "$mine / $theirs" | bc -l | xargs printf '%.2f')
        sum=$(echo "$sum + l($mine / $theirs)" | bc -l)
        counted=$((counted + 1))
    fi
    printf '%-10s %-20s %-18s %9s %9s %8s  %s\n' "$operation" "$name" "$(printf "$other" | tr '\n' ';')" \
        "$mine" "$theirs" "$ratio" "$agree"
done
if [[ $counted -gt 0 ]]; then
    printf 'geometric mean of ours/Singular over %d problems: %.2f\n' "$counted" \
        "$(echo "e($sum / $counted)" | bc -l)"
fi
