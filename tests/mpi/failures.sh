#!/usr/bin/env bash
# failures.sh GROEBNER_MPI MPIEXEC INPUT: what a failed run leaves. A worker
# that dies (GROEBNER_MPI_FAULT ends it at a prime, or at a range of the
# proof) ends the job non-zero with OUTPUT untouched and no temporary file
# beside it; an input error is one message, exit status 1, OUTPUT untouched.
set -uo pipefail
groebner_mpi=$1 mpiexec=$2 input=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0

untouched() {  # label
    if [[ $(cat "$scratch/out/output") != before || $(ls -A "$scratch/out") != output ]]; then
        echo "$1: OUTPUT or its directory changed:"; ls -A "$scratch/out"; status=1
    fi
}

mkdir "$scratch/out"
# At rank 1's first prime (each rank computes the first itself) and when
# rank 2 is given the proof: faults that every run meets.
for fault in 1:prime:1 2:proof:1; do
    echo before >"$scratch/out/output"
    GROEBNER_MPI_FAULT=$fault "$mpiexec" -np 3 --oversubscribe "$groebner_mpi" --seed 7 --threads 1 \
        "$input" "$scratch/out/output" >/dev/null 2>&1
    code=$?
    if [[ $code -eq 0 ]]; then
        echo "fault $fault: the job ended with status 0"; status=1
    fi
    untouched "fault $fault"
done

printf 'grevlex\n2\nx\ny\n2\nx^2+y\nx*y-+1\n' >"$scratch/bad"
echo before >"$scratch/out/output"
"$mpiexec" -np 3 --oversubscribe "$groebner_mpi" "$scratch/bad" "$scratch/out/output" \
    >/dev/null 2>"$scratch/bad.err"
code=$?
[[ $code -eq 1 ]] || { echo "input error: status $code, not 1"; status=1; }
messages=$(grep -c 'error:' "$scratch/bad.err")
[[ $messages -eq 1 ]] || { echo "input error: $messages messages:"; cat "$scratch/bad.err"; status=1; }
untouched "input error"
exit $status
