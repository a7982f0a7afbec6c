#!/usr/bin/env python3
"""Times the Python module against SymPy's groebner, in one run, as ratios.

    bench/python_vs_sympy.py [-t SECONDS] [--threads N] [SYSTEM.ORDER ...]

Systems: those of SymPy's own Groebner tests (from python/tests) and, by
default, katsura-4..6 and cyclic-5..6 in lex and grevlex from bench/inputs.
Each computation runs in a child process of its own under the time limit
(default 60 s; SymPy does not finish katsura-5 in lex in minutes); the import
of the modules is not timed. Where both finish, their bases are checked to be
the same. Prints seconds for each and SymPy's time over ours, then the
geometric mean of the ratios over the systems both finished. Needs the module
on the path (e.g. PYTHONPATH=build-python/site after scripts/python-test.sh)
and Debian's python3-sympy; run it with /usr/bin/python3.
"""

import argparse
import json
import math
import os
import re
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT = ["katsura-%d.%s" % (n, o) for n in (4, 5, 6) for o in ("grevlex", "lex")] + \
          ["cyclic-%d.%s" % (n, o) for n in (5, 6) for o in ("grevlex", "lex")]


def read_input(name):
    """order, names and SymPy-syntax lines of bench/inputs/NAME.in."""
    with open(os.path.join(ROOT, "bench", "inputs", name + ".in"), encoding="utf-8") as f:
        lines = [line.rstrip("\n") for line in f]
    order = lines[0]
    count = int(lines[1])
    names = lines[2:2 + count]
    polys = [l for l in lines[3 + count:3 + count + int(lines[2 + count])]]
    return order, names, polys


def sympy_syntax(line):
    """The program's syntax (implicit products after numbers and exponents,
    ^ for powers) as SymPy reads it."""
    line = re.sub(r"(?<![A-Za-z_0-9])(\d+)(?=[A-Za-z_])", r"\1*", line)
    line = re.sub(r"\^(\d+)(?=[A-Za-z_])", r"^\1*", line)
    return line.replace("^", "**")


def child(which, system, threads):
    """Runs one computation, prints its seconds and basis as JSON. A small
    system first, untimed, so that neither side pays for its first call."""
    import sympy
    import groebner
    threads = int(threads) or None
    u, v = sympy.symbols("u v")
    warm = [u**2 - v, u*v - 1]
    if which == "ours":
        groebner.groebner(warm, u, v, threads=threads)
    else:
        sympy.groebner(warm, u, v)
    if system.startswith("sympy-test-"):
        sys.path.insert(0, os.path.join(ROOT, "python", "tests"))
        from test_groebner import SYMPY_SYSTEMS
        F, gens, order = SYMPY_SYSTEMS[int(system[len("sympy-test-"):])]
    else:
        order, names, lines = read_input(system)
        gens = sympy.symbols(names)
        F = [sympy.sympify(sympy_syntax(l), locals={n: g for n, g in zip(names, gens)})
             for l in lines]
    start = time.perf_counter()
    if which == "ours":
        basis = [p.as_expr() for p in groebner.groebner(F, *gens, order=order, threads=threads)]
    else:
        basis = list(reversed(sympy.groebner(F, *gens, order=order).exprs))
    seconds = time.perf_counter() - start
    print(json.dumps({"seconds": seconds, "basis": [str(b) for b in basis]}))


def measure(which, system, limit, threads):
    try:
        done = subprocess.run([sys.executable, __file__, "--child", which, system, str(threads)],
                              capture_output=True, timeout=limit, check=False, text=True)
    except subprocess.TimeoutExpired:
        return None
    if done.returncode != 0:
        sys.exit("%s on %s failed:\n%s" % (which, system, done.stderr))
    return json.loads(done.stdout)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("-t", type=float, default=60, help="time limit in seconds")
    parser.add_argument("--threads", type=int, default=0,
                        help="threads of ours (default: all cores)")
    parser.add_argument("--child", nargs=3, help=argparse.SUPPRESS)
    parser.add_argument("systems", nargs="*")
    arguments = parser.parse_args()
    if arguments.child:
        child(*arguments.child)
        return
    sys.path.insert(0, os.path.join(ROOT, "python", "tests"))
    os.environ.setdefault("GROEBNER_BINARY", "")
    from test_groebner import SYMPY_SYSTEMS
    systems = arguments.systems or \
        ["sympy-test-%d" % k for k in range(len(SYMPY_SYSTEMS))] + DEFAULT
    print("%-18s %10s %10s %10s" % ("system", "ours s", "sympy s", "sympy/ours"))
    ratios = []
    for system in systems:
        ours = measure("ours", system, arguments.t, arguments.threads)
        theirs = measure("sympy", system, arguments.t, arguments.threads)
        shown = lambda r: "%10.4f" % r["seconds"] if r else "%10s" % (">%g" % arguments.t)
        if ours and theirs:
            if ours["basis"] != theirs["basis"]:
                sys.exit("the bases differ on %s" % system)
            ratio = "%10.1f" % (theirs["seconds"] / ours["seconds"])
            ratios.append(theirs["seconds"] / ours["seconds"])
        elif ours:
            ratio = "%10s" % (">%.0f" % (arguments.t / ours["seconds"]))
        else:
            ratio = "%10s" % "-"
        print("%-18s %s %s %s" % (system, shown(ours), shown(theirs), ratio), flush=True)
    if ratios:
        mean = math.exp(sum(math.log(r) for r in ratios) / len(ratios))
        print("geometric mean of sympy/ours over %d systems both finished: %.1f"
              % (len(ratios), mean))


if __name__ == "__main__":
    main()
