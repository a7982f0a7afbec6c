#!/usr/bin/env python3
"""The msolve side of bench/compare.sh, for measurement only.

  msolve_peer.py input INPUT MODULUS   INPUT in msolve's input format on
      standard output: a line of variables (x1, ..., xn in INPUT's variable
      order), a line with the characteristic (MODULUS, 0 for Q), then the
      polynomials separated by commas; exit 3 when INPUT's order is not
      grevlex, the only order msolve computes a basis in
  msolve_peer.py same INPUT MODULUS OURS THEIRS   exit 0 when our basis file
      and msolve's output (-g 2) hold the same polynomials up to constant
      factors, else 1 and the first difference on standard output
"""

import re
import sys

from singular_peer import TERM, compare, read_input

MSOLVE_FACTOR = re.compile(r"x(\d+)(?:\^(\d+))?")


def msolve_term(coefficient, monomial):
    factors = [f"x{i + 1}" + (f"^{e}" if e != 1 else "") for i, e in sorted(monomial.items())]
    return "*".join([str(coefficient)] + factors)


def msolve_input(path, modulus):
    order, names, polynomials = read_input(path)
    if order != "grevlex":
        return None
    lines = []
    for terms in polynomials:
        text = "".join(("+" if c > 0 and k else "") + msolve_term(c, m)
                       for k, (c, m) in enumerate(terms))
        lines.append(text or "0")
    variables = ",".join(f"x{i + 1}" for i in range(max(len(names), 1)))
    return f"{variables}\n{modulus}\n" + ",\n".join(lines) + "\n"


def parse_msolve(text):
    """The polynomials of msolve's "[p1, p2, ...]:" output."""
    body = "".join(line for line in text.splitlines() if not line.startswith("#"))
    body = body.strip()
    if body.endswith(":"):
        body = body[:-1]
    body = body.strip().lstrip("[").rstrip("]")
    polynomials = []
    for item in body.split(","):
        terms = []
        for sign, term in TERM.findall(item.strip()):
            match = re.match(r"(\d+)\*?", term)
            coefficient = 1
            if match:
                coefficient = int(match.group(1))
                term = term[match.end():]
            monomial = {}
            for i, e in MSOLVE_FACTOR.findall(term):
                monomial[int(i) - 1] = monomial.get(int(i) - 1, 0) + int(e or 1)
            terms.append((-coefficient if sign == "-" else coefficient, monomial))
        if terms:
            polynomials.append(terms)
    return polynomials


def same(path, modulus, ours, theirs):
    with open(theirs) as stream:
        return compare(path, modulus, ours, parse_msolve(stream.read()))


def main(argv):
    if len(argv) == 4 and argv[1] == "input":
        text = msolve_input(argv[2], int(argv[3]))
        if text is None:
            return 3
        sys.stdout.write(text)
        return 0
    if len(argv) == 6 and argv[1] == "same":
        return same(argv[2], int(argv[3]), argv[4], argv[5])
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
