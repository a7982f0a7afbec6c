#!/usr/bin/env bash
# The build scripts on a machine where every package is missing and the
# package manager and the build talk on standard output: build-release.sh must
# still print nothing but the binary's path there, with the noise on standard
# error, and run-example.sh must run the example and say what it is doing. The
# scripts run from a copy of the tree with stub tools (dpkg-query, id, apt-get,
# cmake) first on PATH, and the already-built program as build/groebner, so
# nothing is installed or compiled.
# Usage: build_scripts_test.sh SOURCE_ROOT GROEBNER_BINARY
set -euo pipefail
source_root=${1:?usage: build_scripts_test.sh SOURCE_ROOT GROEBNER_BINARY}
binary=${2:?usage: build_scripts_test.sh SOURCE_ROOT GROEBNER_BINARY}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root="$scratch/tree"
stubs="$scratch/stubs"
mkdir -p "$root/build" "$stubs"
cp -r "$source_root/scripts" "$source_root/examples" "$root/"
cp "$binary" "$root/build/groebner"

stub() {  # NAME BODY
    printf '#!/usr/bin/env bash\n%s\n' "$2" >"$stubs/$1"
    chmod +x "$stubs/$1"
}
stub dpkg-query 'echo "dpkg-query: no packages found matching $*"; exit 1'
stub id 'echo 0'
stub apt-get 'echo "Reading package lists... Done"; echo "Setting up $*"'
stub cmake 'echo "-- Configuring done"; echo "[100%] Built target groebner"'

fail() {
    echo "FAIL: $*"
    exit 1
}

out=$(PATH="$stubs:$PATH" "$root/scripts/build-release.sh" 2>"$scratch/err") ||
    fail "build-release.sh exited with $?: $(cat "$scratch/err")"
[[ $out == "$root/build/groebner" ]] || fail "build-release.sh printed on standard output: '$out'"
grep -q "Setting up" "$scratch/err" || fail "the installer's output is not on standard error"
grep -q "Reading package lists" "$scratch/err" || fail "apt-get update's output is lost"

out=$(PATH="$stubs:$PATH" "$root/scripts/run-example.sh" 2>"$scratch/err") ||
    fail "run-example.sh exited with $?: $(cat "$scratch/err")"
expected=$(printf '== input\n%s\n== output\n%s' "$(cat "$root/examples/input")" \
    "$("$binary" "$root/examples/input" -)")
[[ $out == "$expected" ]] || fail "run-example.sh printed: '$out'"
grep -q "^Building build/groebner" "$scratch/err" || fail "run-example.sh is silent during the build"
echo "build-release.sh and run-example.sh keep standard output for their results"
