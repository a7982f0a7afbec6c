#!/usr/bin/env bash
# Times the release build once on each benchmark input and checks the basis
# sizes against the known ones: bench/compare.sh with one run per input.
# Usage: bench.sh [-t SECONDS] [INPUT...]   (see bench/compare.sh for INPUT)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exec "$root/bench/compare.sh" -n 1 "$@"
