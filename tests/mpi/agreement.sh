#!/usr/bin/env bash
# agreement.sh GROEBNER GROEBNER_MPI MPIEXEC INPUT SEED [OPTION]...: runs
# groebner on INPUT with the seed and the options, then groebner-mpi under
# `MPIEXEC -np N --oversubscribe` for N = 1, 2, 4 (one thread a rank) and for
# two ranks of two threads; each must write the same basis byte for byte and
# report the same decisions in -v (the route, the primes used and discarded,
# the refusals), whatever the ranks computed ahead.
set -uo pipefail
groebner=$1 groebner_mpi=$2 mpiexec=$3 input=$4 seed=$5
shift 5
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The -v lines that say what was decided, not how fast or where.
decisions() {
    grep -v -E 'time|seconds|memory|threads|ranks|bytes shipped|rank 0 waited|trace replay|full F4 run|S-pairs reduced|^groebner: statistics' "$1"
}

"$groebner" --seed "$seed" --threads 2 -v "$@" "$input" "$scratch/expected" 2>"$scratch/expected.v" || {
    echo "groebner failed on $input"; cat "$scratch/expected.v"; exit 1; }
status=0
for layout in "1 1" "2 1" "4 1" "2 2"; do
    read -r ranks threads <<<"$layout"
    out="$scratch/out-$ranks-$threads"
    if ! "$mpiexec" -np "$ranks" --oversubscribe "$groebner_mpi" --seed "$seed" --threads "$threads" \
            -v "$@" "$input" "$out" 2>"$out.v"; then
        echo "$ranks ranks of $threads threads: groebner-mpi failed"; cat "$out.v"; status=1; continue
    fi
    if ! cmp -s "$scratch/expected" "$out"; then
        echo "$ranks ranks of $threads threads: another basis"
        diff "$scratch/expected" "$out" | head -n 20; status=1
    fi
    if ! diff <(decisions "$scratch/expected.v") <(decisions "$out.v"); then
        echo "$ranks ranks of $threads threads: other decisions in -v"; status=1
    fi
done
exit $status
