"""Reduced Groebner bases, exact and proven, in SymPy's manner.

    >>> from groebner import groebner
    >>> groebner(["x^2 +y^2 -1", "x -y"], "x", "y", order="lex", as_strings=True)
    ['2y^2 -1', 'x -y']

F holds polynomials as strings in the program's input syntax ("x^2*y -3/4z
+1") or as SymPy expressions or Polys; the generators are names, SymPy
symbols, or left out (then SymPy's own choice for SymPy input, the order of
first appearance for strings). The basis is reduced, each element primitive
(over Q) or monic (over Z/p), sorted ascending by leading monomial, exactly
as the command line writes it: a list of SymPy Polys when SymPy is present,
else of strings.
"""

import fractions
import threading
import warnings

from . import _groebner

__all__ = ["groebner", "invariants", "reduce", "verify", "solve", "CancelToken", "Cancelled"]

CancelToken = _groebner.CancelToken


class Cancelled(Exception):
    """The computation was stopped through its CancelToken."""


_ORDERS = ("lex", "grlex", "grevlex")


def _order_name(order):
    """'lex', 'grlex' or 'grevlex' from a name, a SymPy order or a one-block list."""
    if hasattr(order, "alias"):  # sympy.polys.orderings.lex and the like
        order = order.alias
    if isinstance(order, str):
        if order in _ORDERS:
            return order
        raise ValueError("unknown monomial order %r: it is lex, grlex or grevlex "
                         "(block orders are not supported yet)" % (order,))
    blocks = list(order)
    if len(blocks) == 1:
        kind = blocks[0][0] if isinstance(blocks[0], (tuple, list)) else blocks[0]
        return _order_name(kind)
    raise ValueError("block orders are not supported yet: give one order, "
                     "lex, grlex or grevlex, over all the variables")


def _sympy():
    try:
        import sympy
    except ImportError:
        return None
    return sympy


def _coefficient_text(c):
    """The program's form of a rational coefficient's absolute value."""
    numerator, denominator = abs(int(c.p)), int(c.q)
    return str(numerator) if denominator == 1 else "%d/%d" % (numerator, denominator)


def _line_of_poly(poly, names):
    """A SymPy Poly over ZZ or QQ as a line of the program's input syntax."""
    domain = poly.get_domain()
    if not (domain.is_ZZ or domain.is_QQ):
        raise ValueError("the coefficients of %s are not rational numbers (domain %s): "
                         "name every symbol among the generators" % (poly.as_expr(), domain))
    terms = []
    for exponents, coefficient in poly.terms():
        c = domain.to_sympy(coefficient)
        factors = [names[v] + ("" if e == 1 else "^%d" % e)
                   for v, e in enumerate(exponents) if e]
        number = _coefficient_text(c)
        if factors and number == "1":
            body = "*".join(factors)
        else:
            body = "*".join([number] + factors)
        terms.append((c < 0, body))
    if not terms:
        return "0"
    line = ("-" if terms[0][0] else "") + terms[0][1]
    for negative, body in terms[1:]:
        line += (" -" if negative else " +") + body
    return line


def _lines_and_names(F, gens):
    """The input lines and the declared variable names for F and the generators."""
    F = list(F)
    if len(gens) == 1 and isinstance(gens[0], (list, tuple)):  # groebner(F, [x, y])
        gens = tuple(gens[0])
    names = [g if isinstance(g, str) else str(g) for g in gens]
    for name in names:
        if "\n" in name or "\r" in name:
            raise ValueError("the generator %r holds a line break" % (name,))
    symbolic = [k for k, f in enumerate(F) if not isinstance(f, str)]
    lines = [None] * len(F)
    if symbolic:
        sympy = _sympy()
        if sympy is None:
            raise ValueError("F[%d] is not a string, and SymPy is not installed" % symbolic[0])
        symbols = [sympy.Symbol(n) for n in names] if names else []
        try:
            polys, options = sympy.parallel_poly_from_expr([F[k] for k in symbolic], *symbols)
        except sympy.PolificationFailed as error:
            raise ValueError("cannot read F as polynomials: %s" % error) from None
        names = [str(g) for g in options["gens"]]
        for k, poly in zip(symbolic, polys):
            lines[k] = _line_of_poly(poly, names)
    for k, f in enumerate(F):
        if isinstance(f, str):
            if "\n" in f or "\r" in f:
                raise ValueError("F[%d] holds a line break: one polynomial per string" % k)
            # An empty line right after the count would be skipped as blank.
            lines[k] = f if f.strip() else "0"
    return lines, names


def _run(arguments, cancel):
    """Runs the computation on a thread of its own, so that Ctrl-C reaches
    this one; the computation itself runs without the GIL."""
    outcome = {}

    def work():
        try:
            outcome["value"] = _groebner.compute(*arguments, cancel)
        except BaseException as error:  # handed to the caller's thread
            outcome["error"] = error

    worker = threading.Thread(target=work, name="groebner", daemon=True)
    worker.start()
    try:
        while worker.is_alive():
            worker.join(0.05)
    except KeyboardInterrupt:
        cancel.cancel()
        worker.join()
        raise
    if "error" in outcome:
        raise outcome["error"]
    return outcome["value"]


def _ask(question, F, gens, order, modulus, threads, probabilistic, engine, cancel,
         digits=15, complex=False, extra=()):
    """(names, basis lines, basis terms, answer) of one call of the library;
    `extra` the polynomials a question takes besides F."""
    if threads is None:
        threads = 0
    elif not isinstance(threads, int) or not 1 <= threads <= 4096:
        raise ValueError("threads: %r is not a number of threads from 1 to 4096" % (threads,))
    if modulus is not None:
        modulus = int(modulus)
        if not 2 <= modulus <= 2147483647:
            raise ValueError("modulus: %d is not a prime from 2 to 2147483647" % modulus)
    order = _order_name(order)
    extra = list(extra)
    lines, names = _lines_and_names(list(F) + extra, gens)
    lines, extra = lines[:len(lines) - len(extra)], lines[len(lines) - len(extra):]
    token = cancel if cancel is not None else CancelToken()
    stopped, names, basis, terms, notes, answer = _run(
        (order, names, lines, modulus, threads, bool(probabilistic), engine, question,
         extra, int(digits), bool(complex)), token)
    for note in notes:
        warnings.warn(note.rstrip("\n"), stacklevel=3)
    if stopped:
        raise Cancelled("the computation was cancelled")
    return names, basis, terms, answer


def groebner(F, *gens, order="lex", modulus=None, threads=None, probabilistic=False,
             engine="f4", cancel=None, as_strings=False):
    """The reduced Groebner basis of the ideal that F generates.

    order: 'lex' (SymPy's default), 'grlex' or 'grevlex'. modulus: a prime
    below 2^31 to compute over Z/modulus. threads: of the modular engine, all
    cores when None. probabilistic: skip the proof of a modular result.
    engine: 'f4' (modular, proven) or 'buchberger' (the reference engine).
    cancel: a CancelToken; its cancel(), from any thread, stops the
    computation, which then raises Cancelled. Ctrl-C stops it too and raises
    KeyboardInterrupt. as_strings: give the lines the command line writes even
    when SymPy is present.

    An input the command line would refuse raises ValueError with the
    diagnostic it would print for the equivalent input file.
    """
    names, basis, terms, _ = _ask("basis", F, gens, order, modulus, threads, probabilistic,
                                  engine, cancel)
    sympy = None if as_strings else _sympy()
    if sympy is None:
        return basis
    symbols = [sympy.Symbol(n) for n in names]
    domain = sympy.GF(modulus) if modulus is not None else sympy.ZZ
    return [sympy.Poly.from_dict({tuple(e): int(c) for e, c in element}, *symbols, domain=domain)
            if symbols else sympy.Poly(int(element[0][1]) if element else 0, domain=domain)
            for element in terms]


def invariants(F, *gens, modulus=None, threads=None, probabilistic=False, engine="f4",
               cancel=None):
    """The invariants of Q[x]/I for the ideal I that F generates (over Z/p
    with a modulus), as `groebner --invariants` gives them, in a dict:
    dimension (Krull; -1 for the unit ideal), degree, solutions (the number
    of solutions counted with multiplicity when finitely many, else None),
    series_numerator (P(t) of the Hilbert series P(t)/(1 - t)^dimension,
    ascending), hilbert_polynomial (ascending coefficients, "n/d" for
    fractions; None above degree 32, whose coefficients grow past use:
    degree 5000 would take 112 MB), proven (False only when probabilistic
    gave them from primes).
    Numbers are Python ints; the polynomial's coefficients are Fractions.
    The invariants do not depend on the monomial order.
    """
    answer = _ask("invariants", F, gens, "grevlex", modulus, threads, probabilistic, engine,
                  cancel)[3]
    return {
        "dimension": answer["dimension"],
        "degree": int(answer["degree"]),
        "solutions": None if answer["solutions"] is None else int(answer["solutions"]),
        "series_numerator": [int(c) for c in answer["series_numerator"]],
        "hilbert_polynomial": None if answer["hilbert_polynomial"] is None else
        [fractions.Fraction(c) for c in answer["hilbert_polynomial"]],
        "proven": answer["proven"],
    }


def solve(F, *gens, digits=15, complex=False, threads=None, engine="f4", cancel=None):
    """The certified solutions over Q of a system with finitely many, as
    `groebner --solve` writes them: a list of points, each a tuple of decimal
    strings (one per generator, every printed digit certain, `digits`
    significant digits; with complex=True all complex solutions, written like
    "1.5-2.25i"), sorted ascending. SymPy's solve gives exact roots instead;
    these are the certified decimals. A system with infinitely many
    solutions raises ValueError.
    """
    answer = _ask("solve", F, gens, "lex", None, threads, False, engine, cancel,
                  digits=digits, complex=complex)[3]
    return [tuple(point) for point in answer]


def reduce(polys, F, *gens, order="lex", modulus=None, threads=None, engine="f4", cancel=None,
           as_strings=False):
    """The normal forms of `polys` modulo the ideal that F generates, under
    the order, as `groebner --reduce` writes them: the remainders on division
    by the reduced basis. SymPy's reduced(f, G, *gens) divides by G as given
    and gives quotients too; this gives the normal forms alone, which do not
    depend on the generators chosen for the ideal. SymPy Polys over QQ (over
    GF(modulus)), or the program's lines with as_strings=True or without
    SymPy. A polynomial of polys the program would refuse raises ValueError
    naming it as line k of "polys".
    """
    polys = list(polys)
    names, _, _, (lines, terms) = _ask("reduce", F, gens, order, modulus, threads, False,
                                       engine, cancel, extra=polys)
    sympy = None if as_strings else _sympy()
    if sympy is None:
        return lines
    symbols = [sympy.Symbol(n) for n in names]
    domain = sympy.GF(modulus) if modulus is not None else sympy.QQ
    return [sympy.Poly.from_dict({tuple(e): sympy.Rational(c) for e, c in form}, *symbols,
                                 domain=domain)
            if symbols else sympy.Poly(sympy.Rational(form[0][1]) if form else 0, domain=domain)
            for form in terms]


def verify(G, F, *gens, order="lex", modulus=None, threads=None, engine="f4", cancel=None):
    """Whether G is a Groebner basis of the ideal that F generates under the
    order, as `groebner --verify` decides it, always against a proven basis:
    a dict with is_basis, reduced (G is the reduced basis, element for
    element in its order), verdict ('reduced basis', 'basis', 'not in the
    ideal', 'input not reduced', 'S-polynomial not reduced') and reason
    (in words, empty for a basis; positions count from 1).
    """
    G = list(G)
    answer = _ask("verify", F, gens, order, modulus, threads, False, engine, cancel, extra=G)[3]
    return {key: answer[key] for key in ("is_basis", "reduced", "verdict", "reason")}
