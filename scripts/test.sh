#!/usr/bin/env bash
# Builds the test suite with warnings as errors under AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs it with CTest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-test"

"$root/scripts/install-deps.sh" cmake g++ make libgmp-dev libflint-dev libcli11-dev libgtest-dev python3-sympy
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DGROEBNER_TESTS=ON -DGROEBNER_SANITIZE=ON -DGROEBNER_WERROR=ON
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
