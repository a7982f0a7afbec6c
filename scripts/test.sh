#!/usr/bin/env bash
# Builds the test suite with warnings as errors under AddressSanitizer and
# UndefinedBehaviorSanitizer, runs it with CTest, then the Python module's
# tests in a build of their own (scripts/python-test.sh: an extension built
# with the sanitizers would not load into python), then runs each libFuzzer
# target for a short smoke time (FUZZ_SECONDS each, 30 by default; a unit may
# take up to 120 s there, since a few lex systems keep the reference engine busy
# for tens of seconds under the sanitizers). Ends with a summary: the tests
# passed, skipped (with the reason each gave) and failed, what each fuzz
# target ran and found, the total time. The full CTest output is in
# build-test/ctest.log, each fuzz run's in build-test/fuzz-TARGET.log.
# Exits non-zero when a test failed or a fuzz target found something.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-test"
started=$SECONDS

"$root/scripts/install-deps.sh" cmake g++ make libgmp-dev libflint-dev libflint-arb-dev libcli11-dev libgtest-dev python3-sympy singular \
    clang-14 libclang-rt-14-dev libopenmpi-dev openmpi-bin
# groebner-mpi's tests start mpirun, which refuses root unless told.
if [[ $(id -u) -eq 0 ]]; then
    export OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DGROEBNER_TESTS=ON -DGROEBNER_SANITIZE=ON -DGROEBNER_WERROR=ON -DGROEBNER_MPI=ON
cmake --build "$build" -j "$(nproc)"

tests_status=0
echo "Running the tests (log: ${build#"$root"/}/ctest.log)..."
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" \
    --output-junit "$build/ctest-results.xml" >"$build/ctest.log" 2>&1 || tests_status=$?
python3 "$root/scripts/test_results.py" failures "$build/ctest-results.xml"

python_log="$build/python-test.log"
echo "Testing the Python module (log: ${python_log#"$root"/})..."
python_status=0
"$root/scripts/python-test.sh" >"$python_log" 2>&1 || python_status=$?
[[ $python_status -eq 0 ]] || tail -n 40 "$python_log"

fuzz_summary=()
fuzz_status=0
marker="$build/fuzz-started"
touch "$marker"
for target in reader_fuzz compute_fuzz; do
    log="$build/fuzz-$target.log"
    echo "Fuzzing $target for ${FUZZ_SECONDS:-30} s (log: ${log#"$root"/})..."
    status=0
    FUZZ_JOBS=${FUZZ_JOBS:-$(nproc)} "$root/scripts/fuzz.sh" "$target" "${FUZZ_SECONDS:-30}" -timeout=120 \
        >"$log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    findings=$(find "$root/build-fuzz/findings/$target" -type f -newer "$marker" 2>/dev/null || true)
    if [[ -n $findings ]]; then
        fuzz_status=1
        fuzz_summary+=("$target: ${runs:-?} runs, FINDINGS: $(echo $findings)")
    elif [[ $status -ne 0 ]]; then
        fuzz_status=1
        fuzz_summary+=("$target: exit $status without a finding saved; see ${log#"$root"/}")
    else
        fuzz_summary+=("$target: ${runs:-?} runs, no findings")
    fi
done

echo
echo "== Summary"
python3 "$root/scripts/test_results.py" summary "$build/ctest-results.xml"
echo "python: $(tail -n 1 "$python_log")"
for line in "${fuzz_summary[@]}"; do
    echo "fuzz: $line"
done
elapsed=$((SECONDS - started))
echo "total time: $((elapsed / 60)) min $((elapsed % 60)) s"
[[ $tests_status -eq 0 && $python_status -eq 0 && $fuzz_status -eq 0 ]]
