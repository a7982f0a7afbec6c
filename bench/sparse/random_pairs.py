#!/usr/bin/env python3
"""Writes 49 random pairs of two-variable polynomials of few terms with one
degree in the thousands, in bench inputs' format, into the directory named on
the command line: pair-NN.ORDER.in, grlex for even NN and lex for odd.

The first polynomial has one term of total degree 1000 to 5000 and one or two
of degree at most 8 per variable; the second has two or three terms of such
low degrees. Coefficients are -5 .. 5, not zero. The seed is fixed, so every
run writes the same files; time them side by side with Singular by

    bench/sparse/random_pairs.py DIR && bench/compare.sh --peer singular -t 60 DIR/*.in
"""

import os
import random
import sys

COUNT = 49
SEED = 29


def monomial(a, b):
    factors = [name if e == 1 else "%s^%d" % (name, e)
               for name, e in (("x", a), ("y", b)) if e]
    return "*".join(factors)


def polynomial(terms, order):
    # Greatest term first, as bench inputs are written.
    if order == "lex":
        key = lambda t: (t[1], t[2])
    else:
        key = lambda t: (t[1] + t[2], t[1], t[2])
    text = ""
    for c, a, b in sorted(terms, key=key, reverse=True):
        m = monomial(a, b)
        sign = "-" if c < 0 else ("+" if text else "")
        body = str(abs(c)) if not m else (m if abs(c) == 1 else "%d*%s" % (abs(c), m))
        text += (" " if text else "") + sign + body
    return text


def distinct_terms(random_source, count, high=None):
    seen, terms = set(), []
    if high is not None:
        seen.add(high[1:])
        terms.append(high)
    while len(terms) < count:
        a, b = random_source.randint(0, 8), random_source.randint(0, 8)
        if (a, b) in seen:
            continue
        seen.add((a, b))
        c = random_source.choice([c for c in range(-5, 6) if c])
        terms.append((c, a, b))
    return terms


def main():
    directory = sys.argv[1]
    os.makedirs(directory, exist_ok=True)
    source = random.Random(SEED)
    for k in range(COUNT):
        order = "grlex" if k % 2 == 0 else "lex"
        degree = source.randint(1000, 5000)
        a = source.randint(0, degree)
        high = (source.choice([c for c in range(-5, 6) if c]), a, degree - a)
        first = distinct_terms(source, source.randint(2, 3), high)
        second = distinct_terms(source, source.randint(2, 3))
        path = os.path.join(directory, "pair-%02d.%s.in" % (k, order))
        with open(path, "w") as out:
            out.write("%s\n2\nx\ny\n2\n%s\n%s\n" % (order, polynomial(first, order),
                                                 polynomial(second, order)))


if __name__ == "__main__":
    main()
