#!/usr/bin/env bash
# Scaling of groebner-mpi against groebner's threads on one machine:
#
#   bench/mpi_scaling.sh [-c CORES] [-s SEED] [INPUT...]
#
# builds the release binaries with -DGROEBNER_MPI=ON in build-mpi/, then for
# each input (default katsura-9, eco-11 and cyclic-7 of bench/inputs) and
# N = 1, 2, 4, ... up to CORES (default: the processors) times, one run each,
# the proven basis by
#   threads   groebner --threads N
#   ranks     mpirun -np N groebner-mpi --threads 1
#   hybrid    mpirun -np N/2 groebner-mpi --threads 2 (N >= 4)
#   10GbE     the ranks layout with every send delayed as on 10 GbE
#             (GROEBNER_MPI_LATENCY=2e-5 s, GROEBNER_MPI_BANDWIDTH=1.25e9 B/s;
#             LATENCY and BANDWIDTH in the environment give others)
# and prints the wall seconds, the -v phases (proof, modular engine), rank 0's
# seconds waiting and the MiB shipped, and each layout's wall and engine
# seconds over the threads' for the same N (the wall time of a job includes
# mpirun's start, about 0.4 s here). The load average is printed first and last:
# on a shared machine the figures move with it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cores=$(nproc)
seed=1
while getopts c:s: option; do
    case $option in
    c) cores=$OPTARG ;;
    s) seed=$OPTARG ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[[ $# -gt 0 ]] || set -- "$root"/bench/inputs/{katsura-9,eco-11,cyclic-7}.grevlex.in
latency=${LATENCY:-2e-5}
bandwidth=${BANDWIDTH:-1.25e9}

build="$root/build-mpi"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGROEBNER_MPI=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target groebner groebner-mpi >/dev/null
if [[ $(id -u) -eq 0 ]]; then
    export OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The value of -v's line NAME in FILE (its number), or "-".
figure() {
    local value
    value=$(sed -n "s/^  $2  *\([0-9.]*\).*/\1/p" "$1" | head -n 1)
    echo "${value:--}"
}

# Runs a command with -v; prints "wall proof engine waited MiB".
measure() {
    local start end
    start=$(date +%s.%N)
    if ! "$@" -v --seed "$seed" "$input" "$scratch/out" 2>"$scratch/v"; then
        echo "- - - - -"
        return
    fi
    end=$(date +%s.%N)
    local bytes
    bytes=$(figure "$scratch/v" "bytes shipped")
    printf '%.2f %s %s %s %s\n' "$(echo "$end - $start" | bc)" \
        "$(figure "$scratch/v" "seconds in the proof")" \
        "$(figure "$scratch/v" "seconds in the modular engine")" \
        "$(figure "$scratch/v" "seconds rank 0 waited for the others")" \
        "$([[ $bytes == - ]] && echo - || echo "scale=1; $bytes / 1048576" | bc)"
}

row() {  # input layout N threads-wall threads-engine wall proof engine waited MiB
    local ratio=- engine=-
    [[ $4 == - || $6 == - ]] || ratio=$(echo "scale=2; $6 / $4" | bc)
    [[ $5 == - || $8 == - ]] || engine=$(echo "scale=2; $8 / $5" | bc)
    printf '%-12s %-8s %3s %8s %8s %8s %8s %8s %6s %6s\n' "$1" "$2" "$3" "$6" "$7" "$8" "$9" "${10}" \
        "$ratio" "$engine"
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
printf '%-12s %-8s %3s %8s %8s %8s %8s %8s %6s %6s\n' input layout N wall proof engine waited MiB \
    "/thr" "eng/thr"
mpirun=(mpirun --oversubscribe --bind-to none)
for input in "$@"; do
    name=$(basename "$input" .grevlex.in)
    name=${name%.in}
    for ((n = 1; n <= cores; n *= 2)); do
        read -r wall proof engine rest <<<"$(measure "$build/groebner" --threads "$n")"
        row "$name" threads "$n" "$wall" "$engine" "$wall" "$proof" "$engine" $rest
        row "$name" ranks "$n" "$wall" "$engine" $(measure "${mpirun[@]}" -np "$n" "$build/groebner-mpi" --threads 1)
        if ((n >= 4)); then
            row "$name" hybrid "$n" "$wall" "$engine" $(measure "${mpirun[@]}" -np $((n / 2)) "$build/groebner-mpi" --threads 2)
        fi
        if ((n >= 2)); then
            row "$name" 10GbE "$n" "$wall" "$engine" $(GROEBNER_MPI_LATENCY=$latency GROEBNER_MPI_BANDWIDTH=$bandwidth \
                measure "${mpirun[@]}" -x GROEBNER_MPI_LATENCY -x GROEBNER_MPI_BANDWIDTH -np "$n" \
                "$build/groebner-mpi" --threads 1)
        fi
    done
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
