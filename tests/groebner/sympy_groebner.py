#!/usr/bin/env python3
"""Reference reduced Groebner bases from SymPy, for the engine's tests.

Reads systems from the file named first on the command line:

    COUNT
    ORDER NVARS NPOLYS            (one header line per system)
    NTERMS C E0 .. E(NVARS-1) ... (one line per polynomial)

and writes one line per system: its reduced Groebner basis, each element in
primitive form (integer coefficients without common factor, positive leading
coefficient), sorted ascending by leading monomial, printed as
"[y - 1, x + 2*y^2]": terms from the greatest down, variables x, y, z, w with
variable 0 the greatest.

With a prime P as second argument the bases are computed over Z/P instead and
written monic, with coefficients in 0 .. P-1.
"""

import sys

from sympy import Poly, groebner, symbols
from sympy.polys.orderings import monomial_key

NAMES = ["x", "y", "z", "w"]


def name(index):
    return NAMES[index] if index < len(NAMES) else "x%d" % index


def show_monomial(exponents):
    factors = []
    for index, exponent in enumerate(exponents):
        if exponent == 0:
            continue
        factors.append(name(index) + ("" if exponent == 1 else "^%d" % exponent))
    return "*".join(factors) if factors else "1"


def show_poly(poly, order):
    text = ""
    for exponents, coef in poly.terms(order=order):
        coef = int(coef)
        negative = coef < 0
        magnitude = str(-coef if negative else coef)
        if not text:
            text = "-" if negative else ""
        else:
            text += " - " if negative else " + "
        if not any(exponents):
            text += magnitude
        elif magnitude == "1":
            text += show_monomial(exponents)
        else:
            text += magnitude + "*" + show_monomial(exponents)
    return text or "0"


def primitive(poly, order):
    _, poly = poly.clear_denoms()
    poly = poly.set_domain("ZZ")
    _, poly = poly.primitive()
    if poly.LC(order=order) < 0:
        poly = -poly
    return poly


def monic_residues(poly, gens, order, prime):
    poly = Poly(poly, *gens, modulus=prime)
    inverse = pow(int(poly.LC(order=order)) % prime, -1, prime)
    terms = {e: int(c) * inverse % prime for e, c in poly.terms(order=order)}
    return Poly.from_dict(terms, *gens, domain="ZZ")


def main():
    prime = int(sys.argv[2]) if len(sys.argv) > 2 else None
    with open(sys.argv[1]) as source:
        lines = source.read().split("\n")
    count = int(lines[0])
    line = 1
    out = []
    for _ in range(count):
        order, nvars, npolys = lines[line].split()
        line += 1
        nvars, npolys = int(nvars), int(npolys)
        gens = symbols(" ".join("v%d" % k for k in range(nvars)), seq=True)
        polys = []
        for _ in range(npolys):
            fields = [int(f) for f in lines[line].split()]
            line += 1
            terms = {}
            for t in range(fields[0]):
                start = 1 + t * (nvars + 1)
                coef = fields[start]
                exponents = tuple(fields[start + 1:start + 1 + nvars])
                terms[exponents] = terms.get(exponents, 0) + coef
            polys.append(Poly.from_dict(terms, *gens, domain="ZZ"))
        exprs = [p.as_expr() for p in polys]
        if prime:
            basis = groebner(exprs, *gens, order=order, modulus=prime)
            elements = [monic_residues(g, gens, order, prime) for g in basis.exprs]
        else:
            basis = groebner(exprs, *gens, order=order, domain="QQ")
            elements = [primitive(Poly(g, *gens, domain="QQ"), order) for g in basis.exprs]
        key = monomial_key(order)
        elements.sort(key=lambda p: key(p.LM(order=order).exponents))
        out.append("[" + ", ".join(show_poly(p, order) for p in elements) + "]")
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
