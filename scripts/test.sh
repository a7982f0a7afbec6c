#!/usr/bin/env bash
# Builds the test suite with warnings as errors under AddressSanitizer and
# UndefinedBehaviorSanitizer, runs it with CTest, then the Python module's
# tests in a build of their own (scripts/python-test.sh: an extension built
# with the sanitizers would not load into python), then runs each libFuzzer
# target for a short smoke time (FUZZ_SECONDS each, 30 by default; a unit may
# take up to 120 s there, since a few lex systems keep the reference engine busy
# for tens of seconds under the sanitizers).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-test"

"$root/scripts/install-deps.sh" cmake g++ make libgmp-dev libflint-dev libcli11-dev libgtest-dev python3-sympy \
    clang-14 libclang-rt-14-dev
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DGROEBNER_TESTS=ON -DGROEBNER_SANITIZE=ON -DGROEBNER_WERROR=ON
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
"$root/scripts/python-test.sh"
for target in reader_fuzz compute_fuzz; do
    FUZZ_JOBS=$(nproc) "$root/scripts/fuzz.sh" "$target" "${FUZZ_SECONDS:-30}" -timeout=120 2>&1 | tail -n 40
done
