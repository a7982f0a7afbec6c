#!/usr/bin/env bash
# Builds the calculator and runs it on the bundled example in a scratch
# directory, then shows the input and the basis it wrote.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

binary=$("$root/scripts/build-release.sh")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$root/examples/input" "$scratch/input"
(cd "$scratch" && "$binary")
echo "== input"
cat "$scratch/input"
echo "== output"
cat "$scratch/output"
