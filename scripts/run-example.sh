#!/usr/bin/env bash
# Builds the calculator and runs it on the bundled example in a scratch
# directory, then shows the input and the basis it wrote.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

echo "Building build/groebner (Release; the first build takes a minute or so)..." >&2
binary=$("$root/scripts/build-release.sh")
echo "Built $binary" >&2

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$root/examples/input" "$scratch/input"
echo "Running groebner on examples/input in a scratch directory..." >&2
(cd "$scratch" && "$binary")
echo "== input"
cat "$scratch/input"
echo "== output"
cat "$scratch/output"
