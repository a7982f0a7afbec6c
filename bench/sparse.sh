#!/usr/bin/env bash
# Time and peak memory on the inputs of bench/sparse, side by side with
# Singular: inputs of few terms and very high degree (x^10000000 -1 with
# x^2*y -y; two binomials of degree 6000 and 60000; three variables under lex
# at degree 2000) and monomials, where F4's matrices would be as wide as the
# monomials of that degree. Four tables: the default engine on every
# processor, on one thread, with --probabilistic (which does not homogenize a
# grevlex input, so that F4's matrices stay narrower and it keeps the
# binomials of degree 60000), and the reference engine; the default must stay
# within a small factor of the reference engine's memory on each, whatever the
# thread count.
# Usage: bench/sparse.sh [-t SECONDS] [-n RUNS]   (passed to bench/compare.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
for options in "" "--threads 1" "--probabilistic" "--engine buchberger"; do
    # shellcheck disable=SC2086 # the options are words
    "$root/bench/compare.sh" --peer singular "$@" sparse -- $options
done
