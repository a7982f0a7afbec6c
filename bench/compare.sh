#!/usr/bin/env bash
# Times the release build of groebner on benchmark inputs, whole process from
# reading "input" to writing "output", and optionally a peer system on the same
# inputs in the same run, side by side.
#
# Usage: bench/compare.sh [--peer singular|msolve] [-t SECONDS] [-n RUNS] [INPUT...] [-- OPTION...]
#   INPUT    a file, a system with its order (katsura-7.grevlex), a system in
#            every order it is written in (katsura-7), or a named set:
#              q-targets  the 22 inputs that Singular finished over Q in 0.05-6 s
#                         when the set was drawn up
#              p-targets  the grevlex systems of the modular targets
#              p-large    katsura-10, cyclic-7 and eco-11 in grevlex
#              q-discriminating  the twenty systems of the targets over Q
#              q-large    katsura-9, eco-10, eco-11, noon-8 and cyclic-7 in grevlex
#              lex-targets  the lex systems of the change-of-order targets
#              elimination  the implicitization, elimination and saturation
#                         problems of bench/elimination (each with its options)
#              sparse     the inputs of bench/sparse: few terms of very high degree
#                         and monomials, where F4's matrices would be as wide as
#                         the monomials of that degree (bench/sparse.sh)
#              all        every input (the default)
#   OPTION   passed to groebner, e.g. --modulus 2147483647 --engine f4
#   -t       time limit of one run in seconds (default 60); a run over it
#            is not repeated
#   -n       runs per input (default 3); the median time is shown
#   --peer singular  also time Singular's std (option(redSB), option(redTail);
#            lp, Dp, dp for lex, grlex, grevlex; eliminate or sat from elim.lib
#            and then std for an input with --eliminate or --saturate) over Q, or over Z/P when
#            --modulus P is among the options; show ours/Singular per input and
#            the geometric mean; check that both bases hold the same
#            polynomials up to constant factors. Singular is installed from
#            Debian when missing; it serves for measurement only.
#   --peer msolve  also time msolve's reduced grevlex basis (-g 2) on the
#            grevlex inputs (it computes in no other order, and has no
#            elimination; the others are skipped), over Z/P with --modulus P, else over Q
#            (multi-modular and unproven there, like our --probabilistic), on
#            as many threads (-t) as --threads gives ours (all processors
#            when it is not given); the ratios, mean and check as for
#            Singular. msolve is the program $MSOLVE names, else msolve on
#            PATH; without it the script says so and exits 0. It is built
#            outside the repository (from its sources, against FLINT 3) and
#            serves for measurement only.
# Without a peer, basis sizes over Q are checked against expected-sizes.tsv.
# An input FILE.in with a file FILE.options beside it runs with those options
# too (one argument per line), on both sides.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
inputs_dir=$root/bench/inputs
limit=60
runs=3
peer=
names=()
ours_options=()
while [[ $# -gt 0 ]]; do
    case $1 in
    --peer) peer=$2; shift 2 ;;
    -t) limit=$2; shift 2 ;;
    -n) runs=$2; shift 2 ;;
    --) shift; ours_options=("$@"); break ;;
    *) names+=("$1"); shift ;;
    esac
done
[[ -z $peer || $peer == singular || $peer == msolve ]] || { echo "unknown peer: $peer" >&2; exit 2; }
modulus=0
peer_threads=$(nproc)
for ((k = 0; k + 1 < ${#ours_options[@]}; ++k)); do
    [[ ${ours_options[k]} == --modulus ]] && modulus=${ours_options[k + 1]}
    [[ ${ours_options[k]} == --threads ]] && peer_threads=${ours_options[k + 1]}
done
if [[ $peer == msolve ]]; then
    msolve=${MSOLVE:-$(command -v msolve || true)}
    if [[ -z $msolve || ! -x $msolve ]]; then
        echo "msolve not found (set MSOLVE to its path or put it on PATH): no comparison run" >&2
        exit 0
    fi
fi

declare -A sets=(
    [q-targets]="bjoerk-8.grevlex butcher.grevlex butcher.grlex chemkin.grevlex
        cyclic-6.grevlex cyclic-6.grlex eco-8.grevlex eco-9.grevlex gametwo-5.grevlex
        gerdt-90.grevlex hcyclic-6.grevlex katsura-6.grevlex katsura-6.grlex katsura-7.grevlex
        noon-4.lex noon-6.grevlex noon-7.grevlex redeco-7.lex reimer-5.grevlex reimer-5.grlex
        rose.lex virasoro.grevlex"
    [p-targets]="cyclic-6.grevlex katsura-7.grevlex katsura-8.grevlex katsura-9.grevlex
        eco-9.grevlex eco-10.grevlex noon-7.grevlex noon-8.grevlex gerdt-90.grevlex
        butcher.grevlex chemkin.grevlex"
    [p-large]="katsura-10.grevlex cyclic-7.grevlex eco-11.grevlex"
    [q-discriminating]="cyclic-6.grevlex hcyclic-6.grevlex katsura-6.grevlex
        katsura-7.grevlex katsura-8.grevlex eco-8.grevlex eco-9.grevlex noon-6.grevlex
        noon-7.grevlex reimer-5.grevlex butcher.grevlex chemkin.grevlex gerdt-90.grevlex
        bjoerk-8.grevlex gametwo-5.grevlex virasoro.grevlex noon-4.lex rose.lex
        redeco-7.lex cyclic-6.grlex"
    [q-large]="katsura-9.grevlex eco-10.grevlex eco-11.grevlex noon-8.grevlex cyclic-7.grevlex"
    [lex-targets]="katsura-4.lex katsura-5.lex katsura-6.lex eco-6.lex eco-7.lex noon-4.lex
        noon-5.lex cyclic-5.lex cyclic-6.lex reimer-4.lex rose.lex redeco-7.lex trinks.lex
        hairer-1.lex caprasse.lex f633.lex fee-1.lex"
    [elimination]="enneper.grevlex steiner.grevlex plane-curve-6.grevlex plane-curve-8.grevlex
        space-curve-5.grevlex surface-4.grevlex katsura-6-minus-2.grevlex
        katsura-7-minus-1.grevlex katsura-8-minus-3.grevlex cyclic-6-minus-1.grevlex
        cyclic-5-times-x1.grevlex katsura-5-times-u0.grevlex hcyclic-5-by-h.grevlex"
    [sparse]="binomial-1e7.grevlex monomials-75.lex binomials-6000.grevlex
        binomials-60000.grevlex three-2000.lex"
)
files=()
add_input() {
    if [[ -f $1 ]]; then files+=("$1")
    elif [[ -f $inputs_dir/$1.in ]]; then files+=("$inputs_dir/$1.in")
    elif [[ -f $root/bench/elimination/$1.in ]]; then files+=("$root/bench/elimination/$1.in")
    elif [[ -f $root/bench/sparse/$1.in ]]; then files+=("$root/bench/sparse/$1.in")
    elif [[ -n ${sets[$1]:-} ]]; then for name in ${sets[$1]}; do add_input "$name"; done
    elif [[ $1 == all ]]; then files+=("$inputs_dir"/*.in)
    elif compgen -G "$inputs_dir/$1.*.in" >/dev/null; then files+=("$inputs_dir/$1".*.in)
    else echo "no benchmark input named $1" >&2; exit 2
    fi
}
[[ ${#names[@]} -eq 0 ]] && names=(all)
for name in "${names[@]}"; do add_input "$name"; done

packages=(time python3)
[[ $peer == singular ]] && packages+=(singular)
ours=$("$root/scripts/build-release.sh" "${packages[@]}")
peer_tool=$root/bench/${peer:-singular}_peer.py

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# timed DIRECTORY COMMAND...: runs the command in DIRECTORY up to $runs times
# under the time limit; sets seconds (the median, or ">limit") and peak (the
# largest resident size in MB, "-" after a timeout) and status.
timed() {
    local directory=$1; shift
    local times=() largest=0 run start end rss
    status=0
    for ((run = 0; run < runs; ++run)); do
        start=$(date +%s%N)
        ( cd "$directory" && exec /usr/bin/time -f '%M' -o "$directory/.rss" \
            timeout "$limit" "$@" ) >"$directory/.stdout" 2>"$directory/.stderr" || status=$?
        end=$(date +%s%N)
        if [[ $status -eq 124 ]]; then seconds=">$limit"; peak=-; return; fi
        [[ $status -ne 0 ]] && break
        times+=($(( (end - start) / 1000000 )))
        rss=$(tail -n 1 "$directory/.rss")
        (( rss > largest )) && largest=$rss
    done
    if [[ ${#times[@]} -eq 0 ]]; then seconds=-; peak=-; return; fi
    local median
    median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
    seconds=$(awk -v ms="$median" 'BEGIN { printf "%.3f", ms / 1000 }')
    peak=$(awk -v kb="$largest" 'BEGIN { printf "%.1f", kb / 1024 }')
}

known_size() {
    awk -F'\t' -v file="$1" '$1 == file { print $2 }' "$root/bench/expected-sizes.tsv"
}

field="Q"; [[ $modulus != 0 ]] && field="Z/$modulus"
echo "# groebner ${ours_options[*]:-} over $field; median of $runs runs, limit ${limit}s; $(nproc) cores"
if [[ -n $peer ]]; then
    [[ $peer == msolve ]] && echo "# msolve $msolve -g 2 -t $peer_threads"
    printf '%-14s %-8s %6s %9s %8s %6s %9s %8s %8s  %s\n' system order size seconds MB \
        size "$peer" MB ratio check
else
    printf '%-14s %-8s %6s %9s %8s %6s  %s\n' system order size seconds MB known check
fi
ratios=()
bounds=()  # ours at the limit against the peer's time, where only ours timed out
for file in "${files[@]}"; do
    base=$(basename "$file" .in)
    system=${base%.*}
    order=${base##*.}
    work=$scratch/ours
    rm -rf "$work"; mkdir -p "$work"
    cp "$file" "$work/input"
    extra=()
    [[ -f ${file%.in}.options ]] && mapfile -t extra <"${file%.in}.options"
    if [[ $peer == msolve && ( $order != grevlex || ${#extra[@]} -gt 0 ) ]]; then
        printf '%-14s %-8s %6s %9s %8s %6s %9s %8s %8s  %s\n' "$system" "$order" - - - - - - - \
            "skipped: msolve computes plain grevlex bases only"
        continue
    fi
    timed "$work" "$ours" "${ours_options[@]}" "${extra[@]}"
    size=-; check=ok
    [[ $status -eq 0 && -f $work/output ]] && size=$(grep -c '' "$work/output" || true)
    [[ $status -ne 0 && $status -ne 124 ]] && check="exit $status: $(head -c 60 "$work/.stderr")"
    [[ $status -eq 124 ]] && check=timeout
    ours_seconds=$seconds ours_peak=$peak
    if [[ -z $peer ]]; then
        known=-
        [[ $modulus == 0 && ${#extra[@]} -eq 0 ]] && known=$(known_size "$base.in")
        [[ $check == ok && -n $known && $known != - && $size != "$known" ]] && check="WRONG SIZE"
        printf '%-14s %-8s %6s %9s %8s %6s  %s\n' "$system" "$order" "$size" "$ours_seconds" \
            "$ours_peak" "${known:--}" "$check"
        continue
    fi
    theirs=$scratch/theirs
    rm -rf "$theirs"; mkdir -p "$theirs"
    if [[ $peer == singular ]]; then
        python3 "$peer_tool" script "$file" "$modulus" "${extra[@]}" >"$theirs/std.sing"
        timed "$theirs" Singular -q --no-rc std.sing
        peer_output=$theirs/.stdout
    else
        python3 "$peer_tool" input "$file" "$modulus" >"$theirs/in.ms"
        timed "$theirs" "$msolve" -g 2 -t "$peer_threads" -f in.ms -o out.ms
        peer_output=$theirs/out.ms
    fi
    peer_size=-; ratio=-
    if [[ $status -eq 0 ]]; then
        if [[ $peer == singular ]]; then
            peer_size=$(grep -c '' "$peer_output" || true)
        else
            peer_size=$(grep -c '^[^#]' "$peer_output" || true)
        fi
        if [[ $check == ok ]]; then
            if ! difference=$(python3 "$peer_tool" same "$file" "$modulus" "$work/output" \
                "$peer_output"); then
                check="DIFFERENT BASES: $difference"
            fi
            ratio=$(awk -v a="$ours_seconds" -v b="$seconds" 'BEGIN { printf "%.2f", a / b }')
            # The mean takes the unrounded ratio: a 0.004 shown as 0.00 is not 0.
            ratios+=("$(awk -v a="$ours_seconds" -v b="$seconds" 'BEGIN { printf "%.6g", a / b }')")
        fi
    elif [[ $status -eq 124 ]]; then
        [[ $check == ok ]] && ratio="<$(awk -v a="$ours_seconds" -v b="$limit" 'BEGIN { printf "%.2f", a / b }')"
    else
        check="$check; $peer: exit $status $(head -c 60 "$theirs/.stderr")"
    fi
    if [[ $check == timeout && $status -eq 0 ]]; then
        bound=$(awk -v a="$limit" -v b="$seconds" 'BEGIN { printf "%.6g", a / b }')
        ratio=">$(awk -v r="$bound" 'BEGIN { printf "%d", r }')"
        bounds+=("$bound")
    fi
    printf '%-14s %-8s %6s %9s %8s %6s %9s %8s %8s  %s\n' "$system" "$order" "$size" \
        "$ours_seconds" "$ours_peak" "$peer_size" "$seconds" "$peak" "$ratio" "$check"
done
geometric_mean() { awk '{ s += log($1) } END { if (NR) printf "%.2f over %d inputs", exp(s / NR), NR }'; }
if [[ -n $peer && ${#ratios[@]} -gt 0 ]]; then
    echo "geometric mean of ours/$peer where both finished: $(printf '%s\n' "${ratios[@]}" | geometric_mean)"
    if [[ ${#bounds[@]} -gt 0 ]]; then
        echo "at least, counting each of our timeouts as the limit: $(printf '%s\n' "${ratios[@]}" "${bounds[@]}" | geometric_mean)"
    fi
fi
