#!/usr/bin/env python3
"""The Singular side of bench/solve.sh, for measurement only.

  solve_peer.py INPUT   a Singular script, on standard output, that solves
      INPUT's system numerically with solve.lib (solve(I, 15): Laguerre's
      method on triangular sets, neither certified nor exact) and prints the
      number of complex solutions, then the number of real ones (every
      imaginary part below 10^-10)
"""

import sys

from singular_peer import read_input, singular_term


def main():
    _, names, polynomials = read_input(sys.argv[1])
    generators = ",\n".join(
        "".join(("+" if c > 0 and k else "") + singular_term(c, m) for k, (c, m) in enumerate(p))
        or "0" for p in polynomials)
    sys.stdout.write(
        'LIB "solve.lib";\n'
        f"ring r = 0, (x(1..{max(len(names), 1)})), lp;\n"
        f"ideal i = {generators};\n"
        'def S = solve(i, 15, 0, 60, "nodisplay");\nsetring S;\n'
        "number eps = 1;\nint k; int j; int real; int count = 0;\n"
        "for (k = 1; k <= 10; k++) { eps = eps / 10; }\n"
        "for (k = 1; k <= size(SOL); k++) {\n"
        "  real = 1;\n"
        "  for (j = 1; j <= size(SOL[k]); j++) {\n"
        "    if (absValue(impart(SOL[k][j])) > eps) { real = 0; }\n"
        "  }\n"
        "  count = count + real;\n"
        "}\n"
        "print(size(SOL));\nprint(count);\nquit;\n")


main()
