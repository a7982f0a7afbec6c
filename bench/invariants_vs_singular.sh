#!/usr/bin/env bash
# Times `groebner --invariants` (proven, and --probabilistic) against a
# Singular session that computes std under dp and then dim, mult and vdim, on
# the same inputs, one run each, whole process; checks that dimension, degree
# and solutions agree, and shows the ratios ours/Singular with their geometric
# means. Singular is for measurement only (Debian package singular).
#
#   bench/invariants_vs_singular.sh [-t SECONDS] [INPUT...]
#   INPUT  a file or a system with its order (katsura-7.grevlex); by default
#          the discriminating set over Q of bench/compare.sh
#   -t     time limit of one run (default 60)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
limit=60
if [[ ${1-} == -t ]]; then limit=$2; shift 2; fi
names=("$@")
if [[ ${#names[@]} -eq 0 ]]; then
    names=(cyclic-6.grevlex hcyclic-6.grevlex katsura-6.grevlex katsura-7.grevlex
           katsura-8.grevlex eco-8.grevlex eco-9.grevlex noon-6.grevlex noon-7.grevlex
           reimer-5.grevlex butcher.grevlex chemkin.grevlex gerdt-90.grevlex
           bjoerk-8.grevlex gametwo-5.grevlex virasoro.grevlex noon-4.lex rose.lex
           redeco-7.lex cyclic-6.grlex)
fi
command -v Singular >/dev/null || { echo "Singular is not installed (apt-get install singular)" >&2; exit 1; }
ours=$("$root/scripts/build-release.sh")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Wall seconds of one command, or "-" past the limit; its output in $scratch/out.
seconds() {
    local start end
    start=$(date +%s.%N)
    if ! timeout "$limit" "$@" >"$scratch/out" 2>/dev/null; then echo -; return; fi
    end=$(date +%s.%N)
    echo "t = $end - $start; if (t < 0.001) t = 0.001; t" | bc -l | xargs printf '%.3f'
}

printf '%-20s %9s %9s %9s %8s %8s  %s\n' input proven prob Singular p/S prob/S agree
sum_proven=0 sum_prob=0 counted=0
for name in "${names[@]}"; do
    file=$name
    [[ -f $file ]] || file=$root/bench/inputs/$name.in
    python3 "$root/bench/singular_peer.py" invariants "$file" 0 >"$scratch/session.sing"
    proven=$(seconds "$ours" -q --invariants "$file")
    head -3 "$scratch/out" >"$scratch/ours"
    prob=$(seconds "$ours" -q --invariants --probabilistic "$file")
    head -3 "$scratch/out" >"$scratch/ours-prob"
    theirs=$(seconds Singular -q "$scratch/session.sing")
    agree=yes
    if [[ $proven == - || $theirs == - ]]; then agree=-;
    elif ! cmp -s "$scratch/ours" "$scratch/out" || ! cmp -s "$scratch/ours-prob" "$scratch/out"; then
        agree="NO: $(tr '\n' ' ' <"$scratch/ours") / $(tr '\n' ' ' <"$scratch/out")"
    fi
    ratio_proven=- ratio_prob=-
    if [[ $proven != - && $prob != - && $theirs != - ]]; then
        ratio_proven=$(echo "$proven / $theirs" | bc -l | xargs printf '%.2f')
        ratio_prob=$(echo "$prob / $theirs" | bc -l | xargs printf '%.2f')
        sum_proven=$(echo "$sum_proven + l($proven / $theirs)" | bc -l)
        sum_prob=$(echo "$sum_prob + l($prob / $theirs)" | bc -l)
        counted=$((counted + 1))
    fi
    printf '%-20s %9s %9s %9s %8s %8s  %s\n' "$(basename "$name" .in)" "$proven" "$prob" \
        "$theirs" "$ratio_proven" "$ratio_prob" "$agree"
done
if [[ $counted -gt 0 ]]; then
    printf 'geometric mean of the ratios over %d inputs: proven/Singular %.2f, probabilistic/Singular %.2f\n' \
        "$counted" "$(echo "e($sum_proven / $counted)" | bc -l)" "$(echo "e($sum_prob / $counted)" | bc -l)"
fi
