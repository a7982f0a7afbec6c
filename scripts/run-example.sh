#!/usr/bin/env bash
# Builds the calculator and runs it on the bundled example in a scratch
# directory, then shows the input and the basis it wrote.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/install-deps.sh" cmake g++ make libgmp-dev libflint-dev libcli11-dev
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" -j "$(nproc)" --target groebner >/dev/null

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$root/examples/input" "$scratch/input"
(cd "$scratch" && "$root/build/groebner")
echo "== input"
cat "$scratch/input"
echo "== output"
cat "$scratch/output"
