#!/usr/bin/env bash
# Stress inputs for the release build: time and peak memory of each run, from
# reading "input" to writing "output". Figures, not pass or fail: a run that
# goes past the time limit or fails is shown with its status.
# Usage: stress.sh [-t SECONDS] [-e ENGINE] [CASE...]
#   -t: the time limit of one run (default 300 s); -e: --engine for the
#   program (default: the program's default); no CASE: all of them
#   cases: long-line pasted-line scaled-copies distinct-lines million-digits
#          many-declared many-names
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
limit=300
engine=()
while [[ ${1:-} == -t || ${1:-} == -e ]]; do
    if [[ $1 == -t ]]; then limit=$2; else engine=(--engine "$2"); fi
    shift 2
done

binary=$("$root/scripts/build-release.sh" time)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each writes an input file to standard output.
long-line() {  # one polynomial line of a million characters
    printf 'lex\n1\nx\n1\n'
    awk 'BEGIN { line = "x"; for (k = 2; length(line) < 1000000; ++k) line = line " +x^" k; print line }'
}
pasted-line() {  # the long line in ordinary notation, as pasted: x + x**2 + ...
    printf 'lex\n1\nx\n1\n'
    awk 'BEGIN { line = "x"; for (k = 2; length(line) < 1000000; ++k) line = line " + x**" k; print line }'
}
scaled-copies() {  # 100,000 lines, each a multiple of the same polynomial
    printf 'grevlex\n2\nx\ny\n100000\n'
    seq 1 100000 | awk '{ print $1 "x^2 +" $1 "y -" 2 * $1 }'
}
distinct-lines() {  # 10,000 lines x - k
    printf 'lex\n1\nx\n10000\n'
    seq 1 10000 | sed 's/^/x -/'
}
million-digits() {  # coefficients of a million digits
    printf 'lex\n2\nx\ny\n2\n'
    local digits
    digits=$(head -c 1000000 /dev/zero | tr '\0' 7)
    printf '%sx +1\ny -%s\n' "$digits" "$digits"
}
many-declared() {  # 500 declared variables, 3 of them used
    printf 'grevlex\n500\n'
    seq 1 500 | sed 's/^/v/'
    printf '3\nv1^2 +v2 +v3 -1\nv1 +v2^2 +v3 -1\nv1 +v2 +v3^2 -1\n'
}
many-names() {  # 100,000 distinct names met in one polynomial line
    printf 'lex\n0\n1\n'
    seq 1 100000 | awk '{ printf "%sn%d", NR == 1 ? "" : " +", $1 } END { print "" }'
}

cases=("$@")
[[ ${#cases[@]} -eq 0 ]] &&
    cases=(long-line pasted-line scaled-copies distinct-lines million-digits many-declared many-names)

printf '%-16s %10s %10s %12s %s\n' case "input MB" seconds "peak MB" result
for name in "${cases[@]}"; do
    dir="$work/$name"
    mkdir -p "$dir"
    "$name" >"$dir/input"
    status=0
    (cd "$dir" && /usr/bin/time -f '%e %M' -o "$dir/time" timeout "$limit" "$binary" "${engine[@]}" \
        2>"$dir/stderr") || status=$?
    # A failed run puts a line about its status before the figures.
    read -r seconds kilobytes < <(tail -n 1 "$dir/time") || true
    case $status in
        0) result="ok, $(wc -l <"$dir/output") basis elements" ;;
        124) result="over the ${limit} s limit" ;;
        *) result="exit $status: $(grep -v 'Command exited' "$dir/stderr" | head -c 100)" ;;
    esac
    printf '%-16s %10.1f %10s %12.1f %s\n' "$name" \
        "$(echo "$(stat -c %s "$dir/input") / 1000000" | bc -l)" "$seconds" \
        "$(echo "${kilobytes:-0} / 1024" | bc -l)" "$result"
done
