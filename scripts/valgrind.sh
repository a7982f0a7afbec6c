#!/usr/bin/env bash
# valgrind memcheck over the end-to-end cases (tests/driver/cases/*) on the
# release build: every run must be free of memory errors and leaks. Prints one
# line per case and a summary; exits non-zero if any case has a finding.
# Usage: valgrind.sh [CASE-NAME...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cases_dir="$root/tests/driver/cases"

binary=$("$root/scripts/build-release.sh" valgrind)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

names=("$@")
if [[ ${#names[@]} -eq 0 ]]; then
    for dir in "$cases_dir"/*/; do names+=("$(basename "$dir")"); done
fi

failed=0
for name in "${names[@]}"; do
    dir="$work/$name"
    mkdir -p "$dir"
    [[ -e "$cases_dir/$name/input" ]] && cp -r "$cases_dir/$name/input" "$dir/input"
    [[ -e "$cases_dir/$name/previous-output" ]] && cp -r "$cases_dir/$name/previous-output" "$dir/output"
    status=0
    (cd "$dir" && valgrind --quiet --error-exitcode=99 --leak-check=full \
        --show-leak-kinds=definite,indirect,possible \
        --errors-for-leak-kinds=definite,indirect,possible \
        --log-file="$work/$name.valgrind" "$binary" 2>/dev/null) || status=$?
    if [[ $status -eq 99 || -s "$work/$name.valgrind" ]]; then
        echo "$name: FINDINGS"
        cat "$work/$name.valgrind"
        failed=$((failed + 1))
    else
        echo "$name: clean (exit $status)"
    fi
done
echo "${#names[@]} cases, $failed with findings"
[[ $failed -eq 0 ]]
