#!/usr/bin/env python3
"""An independent check of the points that `groebner --solve` writes.

Usage: check_solutions.py INPUT OUTPUT DIGITS [complex] [COUNT]

INPUT is a system in the program's format (names without a digit followed by
a letter, so that "3x" and "x^2y" read as products); OUTPUT the program's
points, one a line. Checks, with mpmath at far more digits than were printed:
  - every coordinate parses and has at most DIGITS significant digits;
  - every polynomial vanishes at every point up to the rounding of the
    printed digits;
  - for a square system at a simple root, every printed digit: Newton's
    method from the printed point converges to the root, whose rounding to
    DIGITS digits must be the printed value;
  - the points are sorted;
  - their number is the number of distinct real (or, with "complex", all)
    solutions, which SymPy counts exactly: the distinct roots of the
    eliminating polynomial of a linear form that separates the solutions,
    its real roots by Sturm's count. A COUNT given instead is taken as known.
Exit status 0 when all holds; otherwise a message on standard error.
"""

import decimal
import re
import sys

import mpmath
from sympy import Matrix, Poly, groebner, lambdify, real_roots, sqf_part, symbols, sympify

NUMBER = r"-?\d(?:\.\d+)?(?:e-?\d+)?"


def fail(message):
    sys.stderr.write("check_solutions: " + message + "\n")
    sys.exit(1)


def read_system(path):
    lines = [line.strip() for line in open(path, encoding="utf-8")]
    count = int(lines[1])
    names = lines[2:2 + count]
    gens = symbols(" ".join(names)) if count > 1 else (symbols(names[0]),)
    table = dict(zip(names, gens))
    polynomials = [sympify(re.sub(r"(\d)([A-Za-z_])", r"\1*\2", text).replace("^", "**"),
                           locals=table)
                   for text in lines[3 + count:3 + count + int(lines[2 + count])]]
    return list(gens), polynomials


def significant_digits(text):
    mantissa = text.lstrip("+-").split("e")[0].replace(".", "")
    return len(mantissa.lstrip("0")) or 1


def parse_coordinate(text, digits):
    match = re.fullmatch(r"(%s)(?:([+-]\d(?:\.\d+)?(?:e-?\d+)?)i)?" % NUMBER, text)
    if not match:
        fail("not a coordinate: %r" % text)
    for part in match.groups():
        if part is not None and significant_digits(part) > digits:
            fail("more than %d digits: %r" % (digits, text))
    real = mpmath.mpf(match.group(1))
    imaginary = mpmath.mpf(match.group(2)) if match.group(2) else mpmath.mpf(0)
    return mpmath.mpc(real, imaginary)


def exact_count(gens, polynomials, complex_solutions):
    # A linear form u takes as many distinct values on the solutions as there
    # are solutions exactly when it separates them; of a few forms, the one
    # with the most distinct values does. Its real values are then those of
    # the real solutions.
    u = symbols("u_form")
    best = None
    for attempt in range(1, 5):
        form = sum((attempt * k * k + 1) * g for k, g in enumerate(gens))
        basis = groebner(polynomials + [u - form], *gens, u, order="lex")
        if list(basis.exprs) == [1]:
            return 0
        eliminant = Poly(sqf_part(basis.exprs[-1]), u)
        if best is None or eliminant.degree() > best.degree():
            best = eliminant
    return best.degree() if complex_solutions else len(real_roots(best))


def rounded(x, digits):
    """x rounded to `digits` significant digits, halves away from zero."""
    if x == 0:
        return decimal.Decimal(0)
    value = decimal.Decimal(mpmath.nstr(x, digits + 40, min_fixed=1, max_fixed=0))
    return value.quantize(decimal.Decimal(1).scaleb(value.adjusted() - digits + 1),
                          rounding=decimal.ROUND_HALF_UP)


def check_digits(gens, polynomials, point, digits):
    functions = [lambdify(gens, p, modules="mpmath") for p in polynomials]
    jacobian = Matrix(polynomials).jacobian(gens)
    at = dict(zip(gens, [mpmath.nstr(c, digits) for c in point]))
    if abs(complex(jacobian.subs(at).evalf(20).det())) < 1e-6:
        return  # not a simple root, or too close to one for Newton
    try:
        root = mpmath.findroot(functions, point, tol=mpmath.mpf(10) ** (-2 * digits - 20))
    except (ValueError, ZeroDivisionError):
        fail("Newton's method does not converge from %s" % point)
    for printed, exact in zip(point, root):
        exact = mpmath.mpc(exact)
        for part, value in ((printed.real, exact.real), (printed.imag, exact.imag)):
            want = rounded(value, digits)
            got = decimal.Decimal(mpmath.nstr(part, digits + 5, min_fixed=1, max_fixed=0)) \
                if part != 0 else decimal.Decimal(0)
            if abs(value) > mpmath.mpf(10) ** (-3 * digits) and got.compare(want) != 0:
                fail("printed %s, the root rounds to %s" % (got, want))


def main():
    input_path, output_path, digits = sys.argv[1], sys.argv[2], int(sys.argv[3])
    rest = sys.argv[4:]
    complex_solutions = "complex" in rest
    known = [int(word) for word in rest if word.isdigit()]
    gens, polynomials = read_system(input_path)
    mpmath.mp.dps = 3 * digits + 40
    decimal.getcontext().prec = 4 * digits + 100
    points = []
    for line in open(output_path, encoding="utf-8").read().splitlines():
        coordinates = line.split(" ")
        if len(coordinates) != len(gens):
            fail("a point of %d coordinates: %r" % (len(coordinates), line))
        points.append([parse_coordinate(c, digits) for c in coordinates])
    for point in points:
        size = max([mpmath.mpf(1)] + [abs(c) for c in point])
        for polynomial in polynomials:
            p = Poly(polynomial, *gens)
            terms = [(m, mpmath.mpf(c.p) / c.q) for m, c in p.terms()]
            value = sum(c * mpmath.fprod(x ** e for x, e in zip(point, m)) for m, c in terms)
            scale = sum(abs(c) * sum(m) for m, c in terms) * size ** p.total_degree()
            if abs(value) > scale * mpmath.mpf(10) ** (1 - digits):
                fail("%s is %s at %s" % (polynomial, mpmath.nstr(value, 5), point))
        if len(polynomials) == len(gens):
            check_digits(gens, polynomials, point, digits)
    keys = [[(c.real, c.imag) for c in point] for point in points]
    if keys != sorted(keys):
        fail("the points are not sorted")
    expected = known[0] if known else exact_count(gens, polynomials, complex_solutions)
    if len(points) != expected:
        fail("%d points written, %d solutions" % (len(points), expected))


main()
