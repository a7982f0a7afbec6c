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

import decimal
import fractions
import operator
import threading
import warnings

from . import _groebner

__all__ = ["groebner", "invariants", "reduce", "verify", "solve", "eliminate", "saturate",
           "intersect", "quotient", "radical", "lift",
           "components",
           "CancelToken", "Cancelled"]

CancelToken = _groebner.CancelToken


class Cancelled(Exception):
    """The computation was stopped through its CancelToken."""


_ORDERS = ("lex", "grlex", "grevlex")
_ENGINES = ("f4", "buchberger")


def _order_name(order):
    """'lex', 'grlex' or 'grevlex' from a name, a SymPy order or a one-block list;
    blocks as the first line of an input file writes them, 'grevlex(2),lex(1)',
    either after weights, 'weights(1,2,1),grevlex'."""
    if type(order).__name__ == "ProductOrder":
        raise ValueError("order: SymPy's ProductOrder is not taken: write its blocks as a "
                         "string, such as order='grevlex(2),lex(1)'")
    if hasattr(order, "alias"):  # sympy.polys.orderings.lex and the like
        order = order.alias
    if isinstance(order, str):
        if order in _ORDERS or "(" in order:
            return order  # the module reads the blocks
        raise ValueError("unknown monomial order %r: it is lex, grlex or grevlex, or blocks "
                         "such as 'grevlex(2),lex(1)'" % (order,))
    if not isinstance(order, (list, tuple)):
        raise TypeError("order: %r is not a monomial order: give 'lex', 'grlex', 'grevlex' "
                        "or blocks such as 'grevlex(2),lex(1)'" % (order,))
    if len(order) == 1:
        kind = order[0][0] if isinstance(order[0], (tuple, list)) else order[0]
        return _order_name(kind)
    raise ValueError("order: give blocks as a string, such as 'grevlex(2),lex(1)'")


def _integer_argument(name, value, low, high, what):
    """value as an int from low to high: a TypeError for what is no integer
    (a float, a string, a bool), a ValueError out of the range."""
    if isinstance(value, bool) or not hasattr(value, "__index__"):
        raise TypeError("%s: %r is not an integer; give %s as an int" % (name, value, what))
    value = operator.index(value)
    if not low <= value <= high:
        raise ValueError("%s: %d is not %s" % (name, value, what))
    return value


def _sympy():
    try:
        import sympy
    except ImportError:
        return None
    return sympy


def _decimal(n):
    """The decimal text of an integer of any length (str() of a Python int
    refuses beyond a few thousand digits; decimal.Decimal does not)."""
    return str(decimal.Decimal(int(n)))


def _line_of_terms(terms, names, domain):
    """The terms of a SymPy PolyElement over ZZ or QQ as a line of the
    program's input syntax."""
    pieces = []
    for exponents, coefficient in terms:
        if domain.is_ZZ:
            numerator, denominator = int(coefficient), 1
        else:
            numerator, denominator = int(domain.numer(coefficient)), int(domain.denom(coefficient))
        factors = [names[v] + ("" if e == 1 else "^%d" % e) for v, e in enumerate(exponents) if e]
        number = _decimal(abs(numerator)) + ("" if denominator == 1 else "/" + _decimal(denominator))
        body = "*".join(factors) if factors and number == "1" else "*".join([number] + factors)
        pieces.append(("-" if numerator < 0 else "+", body))
    if not pieces:
        return "0"
    line = ("-" if pieces[0][0] == "-" else "") + pieces[0][1]
    for sign, body in pieces[1:]:
        line += " %s%s" % (sign, body)
    return line


def _expression(sympy, place, f, modulus, modular):
    """The SymPy expression of an element; a Poly over GF(p) only with modulus=p,
    where the question takes a modulus (`modular`)."""
    if isinstance(f, sympy.Poly):
        domain = f.get_domain()
        if domain.is_FiniteField:
            p = int(domain.characteristic())
            if not modular:
                raise ValueError("%s is a Poly over GF(%d): the solutions are over Q"
                                 % (place, p))
            if modulus is None:
                raise ValueError("%s is a Poly over GF(%d): pass modulus=%d to compute over Z/%d"
                                 % (place, p, p, p))
            if modulus != p:
                raise ValueError("%s is a Poly over GF(%d), but modulus=%d" % (place, p, modulus))
        return f.as_expr()  # over GF(p) the symmetric residues, integers
    return sympy.sympify(f)


def _why_not_rational(sympy, place, expression, generators):
    """The message for an element that is no polynomial in the generators with
    rational coefficients, or None when it is one."""
    from sympy.polys.rings import sring
    outside = sorted(expression.free_symbols - set(generators), key=str)
    if outside:
        return ("%s holds %s, not among the generators %s: add %s to the generators "
                "(SymPy would read %s as a parameter of the coefficients)"
                % (place, ", ".join(map(str, outside)), ", ".join(map(str, generators)) or "()",
                   "it" if len(outside) == 1 else "them",
                   "it" if len(outside) == 1 else "them"))
    floats = sorted(expression.atoms(sympy.Float), key=abs)
    if floats:
        return ("%s has the floating-point number %s: give the coefficients exactly, as "
                "sympy.Rational or a string such as '3/2'" % (place, floats[-1]))
    try:
        ring, poly = sring(expression, *generators) if generators else sring(expression)
    except (sympy.PolificationFailed, sympy.PolynomialError) as error:
        return "%s is no polynomial in %s: %s" % (place, ", ".join(map(str, generators)), error)
    if not (ring.domain.is_ZZ or ring.domain.is_QQ):
        for value in poly.values():
            c = ring.domain.to_sympy(value)
            if not c.is_Rational:
                return ("%s has the coefficient %s, which is not a rational number: the "
                        "coefficients must be rational" % (place, c))
    for generator in ring.symbols:
        if not generator.is_Symbol:
            return ("%s holds %s, which is neither a symbol nor a rational number"
                    % (place, generator))
    return None


def _sympy_lines(symbolic, names, modulus, modular):
    """The lines of the SymPy elements, (place, element) pairs, and the
    generators' names: those given, else SymPy's choice."""
    sympy = _sympy()
    if sympy is None:
        raise ValueError("%s is not a string, and SymPy is not installed" % symbolic[0][0])
    from sympy.polys.rings import sring
    expressions = [_expression(sympy, place, f, modulus, modular) for place, f in symbolic]
    symbols = [sympy.Symbol(n) for n in names]
    try:
        ring, polys = sring(expressions, *symbols) if symbols else sring(expressions)
        rational = ((ring.domain.is_ZZ or ring.domain.is_QQ)
                    and all(g.is_Symbol for g in ring.symbols))
    except (sympy.PolificationFailed, sympy.PolynomialError):
        rational = False
    if not rational:
        # Each element alone, to name the one at fault.
        generators = symbols or sorted(set().union(*(e.free_symbols for e in expressions)),
                                       key=str)
        for (place, _), expression in zip(symbolic, expressions):
            why = _why_not_rational(sympy, place, expression, generators)
            if why is not None:
                raise ValueError(why)
        raise ValueError("cannot read %s as polynomials with rational coefficients"
                         % ", ".join(place for place, _ in symbolic))
    names = [str(g) for g in ring.symbols]
    return [_line_of_terms(poly.terms(), names, ring.domain) for poly in polys], names


def _lines_and_names(lists, gens, modulus, modular):
    """The input lines of each of `lists`, (list name, elements) pairs, and the
    generators' names; `modular` says whether the question takes a modulus."""
    if len(gens) == 1 and isinstance(gens[0], (list, tuple)):  # groebner(F, [x, y])
        gens = tuple(gens[0])
    names = [g if isinstance(g, str) else str(g) for g in gens]
    for k, name in enumerate(names):
        if "\n" in name or "\r" in name:
            raise ValueError("gens[%d], the generator %r, holds a line break" % (k, name))
    places = [("%s[%d]" % (list_name, k), f) for list_name, elements in lists
              for k, f in enumerate(elements)]
    lines = {}
    symbolic = [(place, f) for place, f in places if not isinstance(f, str)]
    if symbolic:
        symbolic_lines, names = _sympy_lines(symbolic, names, modulus, modular)
        lines.update(zip((place for place, _ in symbolic), symbolic_lines))
    for place, f in places:
        if isinstance(f, str):
            if "\n" in f or "\r" in f:
                raise ValueError("%s holds a line break: one polynomial per string" % place)
            # A blank string is the zero polynomial, as a blank line of a
            # question file is.
            lines[place] = f if f.strip() else "0"
    return [[lines["%s[%d]" % (list_name, k)] for k in range(len(elements))]
            for list_name, elements in lists], names


def _run(arguments, cancel):
    """Runs the computation on a thread of its own, so that Ctrl-C reaches
    this one; the computation itself runs without the GIL. On Ctrl-C it asks
    the computation to stop and waits for it (a tenth of a second or so), so
    that none runs on once KeyboardInterrupt is raised. The wait is on an
    event, not on Thread.join: a join that Ctrl-C interrupts may take the
    thread for stopped while it runs (Python 3.11)."""
    outcome = {}
    interrupt = CancelToken()
    done = threading.Event()

    def work():
        try:
            outcome["value"] = _groebner.compute(*arguments, cancel, interrupt)
        except BaseException as error:  # handed to the caller's thread
            outcome["error"] = error
        finally:
            done.set()

    worker = threading.Thread(target=work, name="groebner", daemon=True)
    worker.start()
    interrupted = None
    while not done.is_set():
        try:
            done.wait(0.05)
        except KeyboardInterrupt as error:
            interrupt.cancel()
            interrupted = interrupted or error
    worker.join()
    if interrupted is not None:
        raise interrupted
    if "error" in outcome:
        raise outcome["error"]
    return outcome["value"]


def _ask(question, F, gens, order, modulus, threads, probabilistic, engine, cancel,
         digits=15, complex=False, extra=(), extra_name="polys", terms=False):
    """(names, basis lines, basis terms, answer) of one call of the library;
    `extra` the polynomials a question takes besides F, the argument
    `extra_name`; the terms of the basis or the normal forms only when
    `terms` asks for them, since they hold an exponent for every variable."""
    threads = 0 if threads is None else _integer_argument(
        "threads", threads, 1, 4096, "a number of threads from 1 to 4096")
    if modulus is not None:
        modulus = _integer_argument("modulus", modulus, 2, 2147483647,
                                    "a prime from 2 to 2147483647")
    digits = _integer_argument("digits", digits, 1, 100000, "a number of digits from 1 to 100000")
    if not isinstance(engine, str) or engine not in _ENGINES:
        raise ValueError("unknown engine %r: it is 'f4' or 'buchberger'" % (engine,))
    if cancel is not None and not isinstance(cancel, CancelToken):
        raise TypeError("cancel: %r is not a groebner.CancelToken" % (cancel,))
    order = _order_name(order)
    (lines, extra), names = _lines_and_names([("F", list(F)), (extra_name, list(extra))], gens,
                                             modulus, question != "solve")
    stopped, names, basis, terms, notes, answer = _run(
        (order, names, lines, modulus, threads, bool(probabilistic), engine, question,
         extra, extra_name, digits, bool(complex), bool(terms)), cancel)
    for note in notes:
        warnings.warn(note, stacklevel=3)
    if stopped:
        raise Cancelled("the computation was cancelled")
    return names, basis, terms, answer


def _polys(sympy, terms, names, domain, coefficient):
    """SymPy Polys over the domain of terms as the module gives them."""
    symbols = [sympy.Symbol(n) for n in names]
    polys = []
    for element in terms:
        values = {tuple(e): coefficient(n, d) for e, (n, d) in element}
        if symbols:
            polys.append(sympy.Poly.from_dict(values, *symbols, domain=domain))
        else:
            polys.append(sympy.Poly(values.get((), 0), domain=domain))
    return polys


def groebner(F, *gens, order="lex", modulus=None, threads=None, probabilistic=False,
             engine="f4", cancel=None, as_strings=False):
    """The reduced Groebner basis of the ideal that F generates.

    order: 'lex' (SymPy's default), 'grlex' or 'grevlex', or blocks of
    consecutive generators as an input file's first line writes them,
    'grevlex(2),lex(1)', covering every generator; either after weights, one
    per generator, 'weights(1,2,1),grevlex'. modulus: a prime
    below 2^31 to compute over Z/modulus. threads: of the modular engine, all
    cores when None. probabilistic: skip the proof of a modular result.
    engine: 'f4' (modular, proven) or 'buchberger' (the reference engine).
    cancel: a CancelToken; its cancel(), from any thread, stops the
    computation, which then raises Cancelled. Ctrl-C stops it too and raises
    KeyboardInterrupt. as_strings: give the lines the command line writes even
    when SymPy is present.

    A string the command line would refuse raises ValueError with its
    message, placed in the list: "F[1], column 7: error: ...". A name in a
    string that is not among the generators given is added as the smallest
    variable, with the command line's warning; a SymPy element that holds a
    symbol outside them raises ValueError naming it. A Poly over GF(p) needs
    modulus=p.
    """
    return _ideal("basis", F, (), gens, order, modulus, threads, probabilistic, engine, cancel,
                  as_strings)


def invariants(F, *gens, modulus=None, threads=None, probabilistic=False, engine="f4",
               cancel=None):
    """The invariants of Q[x]/I for the ideal I that F generates (over Z/p
    with a modulus), as `groebner --invariants` gives them, in a dict:
    dimension (Krull; -1 for the unit ideal), degree, solutions (the number
    of solutions counted with multiplicity when finitely many, else None),
    series_numerator (P(t) of the Hilbert series P(t)/(1 - t)^dimension,
    ascending), hilbert_polynomial (ascending coefficients; None above
    degree 32, whose coefficients grow past use: degree 5000 would take
    112 MB), proven (False only when probabilistic gave them from primes).
    Numbers are Python ints; the polynomial's coefficients are Fractions.
    The invariants do not depend on the monomial order.
    """
    answer = _ask("invariants", F, gens, "grevlex", modulus, threads, probabilistic, engine,
                  cancel)[3]
    return {
        "dimension": answer["dimension"],
        "degree": answer["degree"],
        "solutions": answer["solutions"],
        "series_numerator": answer["series_numerator"],
        "hilbert_polynomial": None if answer["hilbert_polynomial"] is None else
        [fractions.Fraction(n, d) for n, d in answer["hilbert_polynomial"]],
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


def _about_polys(question, polys, F, gens, order, modulus, threads, engine, cancel,
                 as_strings, shape):
    # A question about the polynomials `polys` over the ideal of F whose answer
    # is polynomials over QQ (GF(modulus)): the program's lines, or `shape`
    # applied to a converter of terms into SymPy Polys and to the terms.
    polys = list(polys)
    sympy = None if as_strings else _sympy()
    names, _, _, (lines, terms) = _ask(question, F, gens, order, modulus, threads, False,
                                       engine, cancel, extra=polys, terms=sympy is not None)
    if sympy is None:
        return lines
    domain = sympy.GF(modulus) if modulus is not None else sympy.QQ
    return shape(lambda terms: _polys(sympy, terms, names, domain, sympy.Rational), terms)


def reduce(polys, F, *gens, order="lex", modulus=None, threads=None, engine="f4", cancel=None,
           as_strings=False):
    """The normal forms of `polys` modulo the ideal that F generates, under
    the order, as `groebner --reduce` writes them: the remainders on division
    by the reduced basis. SymPy's reduced(f, G, *gens) divides by G as given
    and gives quotients too; this gives the normal forms alone, which do not
    depend on the generators chosen for the ideal. SymPy Polys over QQ (over
    GF(modulus)), or the program's lines with as_strings=True or without
    SymPy. An element of polys the program would refuse raises ValueError
    placed in polys ("polys[2], column 5: error: ..."); names outside the
    generators are taken as in groebner().
    """
    return _about_polys("reduce", polys, F, gens, order, modulus, threads, engine, cancel,
                        as_strings, lambda convert, terms: convert(terms))


def lift(polys, F, *gens, order="lex", modulus=None, threads=None, engine="f4", cancel=None,
         as_strings=False):
    """The cofactors of each of `polys` over F, as `groebner --lift` writes
    them: for each p a list [c_1, ..., c_m], one for each element of F, with
    p = c_1*F[0] + ... + c_m*F[m-1], the identity checked exactly. An element
    not in the ideal raises ValueError naming it ("polys[1] is not in the
    ideal"). SymPy Polys over QQ (over GF(modulus)), or the program's lines
    with as_strings=True or without SymPy; the other arguments are reduce()'s.
    """
    return _about_polys("lift", polys, F, gens, order, modulus, threads, engine, cancel,
                        as_strings, lambda convert, blocks: [convert(block) for block in blocks])


def verify(G, F, *gens, order="lex", modulus=None, threads=None, engine="f4", cancel=None):
    """Whether G is a Groebner basis of the ideal that F generates under the
    order, as `groebner --verify` decides it, always against a proven basis:
    a dict with is_basis, reduced (G holds the reduced basis: each element
    up to a constant factor, in any sequence, every one once), verdict
    ('reduced basis', 'basis', 'not in the ideal', 'input not reduced',
    'S-polynomial not reduced') and reason (in words, empty for a basis;
    positions count from 1).
    """
    G = list(G)
    answer = _ask("verify", F, gens, order, modulus, threads, False, engine, cancel, extra=G,
                  extra_name="G")[3]
    return {key: answer[key] for key in ("is_basis", "reduced", "verdict", "reason")}


def eliminate(F, variables, *gens, order="lex", modulus=None, threads=None,
              probabilistic=False, engine="f4", cancel=None, as_strings=False):
    """The reduced Groebner basis of the elimination ideal: the ideal that F
    generates intersected with the ring of the generators other than
    `variables`, in those generators under the order that `order` induces on
    them, as `groebner --eliminate` gives it. variables: generators, as
    symbols or names; at least one generator is kept. order: as in
    groebner(), blocks such as 'grevlex(2),lex(1)' included. The other
    arguments are groebner()'s.
    """
    return _ideal("eliminate", F, list(variables), gens, order, modulus, threads, probabilistic,
                  engine, cancel, as_strings, extra_name="variables")


def saturate(F, f, *gens, order="lex", modulus=None, threads=None, probabilistic=False,
             engine="f4", cancel=None, as_strings=False):
    """The reduced Groebner basis of the saturation I : f^oo of the ideal I
    that F generates by the polynomial f, the polynomials g with f^k*g in I
    for some k, as `groebner --saturate` gives it. The other arguments are
    groebner()'s.
    """
    return _ideal("saturate", F, [f], gens, order, modulus, threads, probabilistic, engine,
                  cancel, as_strings, extra_name="f")


def _ideal(question, F, G, gens, order, modulus, threads, probabilistic, engine, cancel,
           as_strings, extra_name="G"):
    """The reduced basis of the ideal that a question makes of F's (and of G,
    the question's other argument, named extra_name in messages): as lines,
    or as SymPy Polys when SymPy is there and as_strings is false."""
    sympy = None if as_strings else _sympy()
    names, basis, terms, _ = _ask(question, F, gens, order, modulus, threads, probabilistic,
                                  engine, cancel, extra=list(G), extra_name=extra_name,
                                  terms=sympy is not None)
    if sympy is None:
        return basis
    domain = sympy.GF(modulus) if modulus is not None else sympy.ZZ
    return _polys(sympy, terms, names, domain, lambda n, d: n)


def intersect(F, G, *gens, order="lex", modulus=None, threads=None, probabilistic=False,
              engine="f4", cancel=None, as_strings=False):
    """The reduced Groebner basis of the intersection of the ideals that F and
    G generate, as `groebner --intersect` gives it. The other arguments are
    groebner()'s.
    """
    return _ideal("intersect", F, G, gens, order, modulus, threads, probabilistic, engine,
                  cancel, as_strings)


def quotient(F, G, *gens, order="lex", modulus=None, threads=None, probabilistic=False,
             engine="f4", cancel=None, as_strings=False):
    """The reduced Groebner basis of the ideal quotient I : J = {f : f*J in I},
    I and J the ideals that F and G generate, as `groebner --quotient` gives
    it. The other arguments are groebner()'s.
    """
    return _ideal("quotient", F, G, gens, order, modulus, threads, probabilistic, engine,
                  cancel, as_strings)


def radical(F, *gens, order="lex", modulus=None, threads=None, probabilistic=False,
            engine="f4", cancel=None, as_strings=False):
    """The reduced Groebner basis of the radical of the ideal that F generates,
    which must have finitely many solutions (ValueError otherwise), as
    `groebner --radical` gives it. The other arguments are groebner()'s.
    """
    return _ideal("radical", F, (), gens, order, modulus, threads, probabilistic, engine,
                  cancel, as_strings)


def components(F, *gens, order="lex", modulus=None, threads=None, probabilistic=False,
               engine="f4", cancel=None, as_strings=False):
    """The prime components of the ideal that F generates, which must have
    finitely many solutions (ValueError otherwise), as `groebner --components`
    writes them: a list of (basis, solutions) pairs, basis the prime's reduced
    Groebner basis (as groebner() gives one) and solutions the number of its
    points over the algebraic closure. They are the components of the
    radical: multiplicities are not given. The other arguments are
    groebner()'s.
    """
    sympy = None if as_strings else _sympy()
    names, _, _, found = _ask("components", F, gens, order, modulus, threads, probabilistic,
                              engine, cancel, terms=sympy is not None)
    if sympy is None:
        return [(lines, solutions) for lines, _, solutions in found]
    domain = sympy.GF(modulus) if modulus is not None else sympy.ZZ
    return [(_polys(sympy, terms, names, domain, lambda n, d: n), solutions)
            for _, terms, solutions in found]
