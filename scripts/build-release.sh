#!/usr/bin/env bash
# Installs what the release build needs (and the extra Debian packages named),
# builds build/groebner with optimisation, and prints its path: the path alone
# on standard output, for callers that capture it; anything else the
# installer and the build print goes to standard error.
# Usage: build-release.sh [PACKAGE...]
set -euo pipefail
exec 3>&1 >&2
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" cmake g++ make libgmp-dev libflint-dev libcli11-dev "$@"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" -j "${JOBS:-$(nproc)}" --target groebner >/dev/null
echo "$root/build/groebner" >&3
