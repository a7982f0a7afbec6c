#!/usr/bin/env bash
# Builds the Python module as a user's `pip install` does (no download: the
# build tools come from Debian, --no-build-isolation), installs it into
# build-python/site, builds the program from the same CMake build directory,
# and runs the module's tests with Debian's python3 and pytest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-python"
python=/usr/bin/python3

"$root/scripts/install-deps.sh" cmake g++ make libgmp-dev libflint-dev libflint-arb-dev libcli11-dev \
    pybind11-dev python3-dev python3-pip python3-setuptools python3-wheel python3-pytest \
    python3-sympy
rm -rf "$build/site"
GROEBNER_CMAKE_BUILD_DIR="$build" GROEBNER_BUILD_JOBS="$(nproc)" \
    "$python" -m pip install --quiet --no-build-isolation --no-deps --target "$build/site" "$root/python"
cmake --build "$build" --target groebner -j "$(nproc)"
cd "$build"
PYTHONPATH="$build/site" GROEBNER_BINARY="$build/groebner" \
    "$python" -m pytest -q -p no:cacheprovider "$root/python/tests"
