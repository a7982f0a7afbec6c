#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs one of them.
# Usage: fuzz.sh TARGET SECONDS [LIBFUZZER-OPTION...]
#   TARGET: reader_fuzz or compute_fuzz. The seed corpus is
#   tests/fuzz/corpus/TARGET; what the run adds goes to build-fuzz/corpus/TARGET,
#   and a crashing input to build-fuzz/findings/TARGET/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
target=${1:?usage: fuzz.sh TARGET SECONDS}
seconds=${2:?usage: fuzz.sh TARGET SECONDS}
shift 2

"$root/scripts/install-deps.sh" cmake make clang-14 libclang-rt-14-dev libgmp-dev libflint-dev libflint-arb-dev
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DGROEBNER_FUZZ=ON >/dev/null
cmake --build "$build" -j "${FUZZ_JOBS:-2}" --target "$target" >/dev/null
mkdir -p "$build/corpus/$target" "$build/findings/$target"
exec "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$target/" "$@" \
    "$build/corpus/$target" "$root/tests/fuzz/corpus/$target"
