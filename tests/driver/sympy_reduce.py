#!/usr/bin/env python3
"""Checks the program's normal forms against SymPy's, for the driver's tests.

    sympy_reduce.py INPUT FILE OUTPUT

INPUT is an input file of the program (order, variable names, polynomials),
FILE the polynomials given to --reduce, OUTPUT what the program wrote: one
normal form per line of FILE. For each line, SymPy's remainder of FILE's
polynomial on division by SymPy's reduced Groebner basis of INPUT's ideal,
under INPUT's order, is compared with OUTPUT's line. Prints "ok" when all
agree, else the first line that differs, and exits 1.
"""

import re
import sys

from sympy import Rational, groebner, reduced, symbols, sympify


def expression(text, names):
    """A polynomial line in the program's syntax as a SymPy expression."""
    text = text.strip()
    if not text:
        return sympify(0)
    text = re.sub(r"(\d)([A-Za-z_])", r"\1*\2", text)
    # "3/4x" is (3/4)*x: keep each fraction together.
    text = re.sub(r"(\d+)/(\d+)", r"Rational(\1, \2)", text)
    return sympify(text.replace("^", "**"), locals=dict(names, Rational=Rational))


def main():
    with open(sys.argv[1]) as source:
        lines = [line.rstrip("\n") for line in source]
    order = lines[0].strip()
    count = int(lines[1])
    names = [name.strip() for name in lines[2:2 + count]]
    gens = symbols(names)
    table = dict(zip(names, gens))
    polynomials = [expression(line, table)
                   for line in lines[3 + count:3 + count + int(lines[2 + count])]]
    basis = groebner(polynomials, *gens, order=order)
    with open(sys.argv[2]) as source:
        questions = [line.rstrip("\n") for line in source]
    with open(sys.argv[3]) as source:
        answers = [line.rstrip("\n") for line in source]
    if len(questions) != len(answers):
        print("%d lines asked, %d answered" % (len(questions), len(answers)))
        return 1
    for number, (question, answer) in enumerate(zip(questions, answers), 1):
        f = expression(question, table)
        if f == 0:
            remainder = 0
        else:
            remainder = reduced(f, list(basis.exprs), *gens, order=order)[1]
        if (remainder - expression(answer, table)).expand() != 0:
            print("line %d: %s reduces to %s, not %s" % (number, question, remainder, answer))
            return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
