"""The Python module against SymPy's groebner and against the command line.

Run by scripts/python-test.sh with the module installed on PYTHONPATH and
GROEBNER_BINARY naming the program built from the same sources.
"""

import doctest
import os
import random
import re
import signal
import subprocess
import sys
import tempfile
import threading
import time

import pytest
import sympy

import groebner

x, y, z, w = sympy.symbols("x y z w")

# Systems of SymPy's own Groebner tests (its polys test suite), with the
# generators in the order given.
SYMPY_SYSTEMS = [
    ([x**2 + 2*x*y**2, x*y + 2*y**3 - 1], (x, y), "lex"),
    ([2*x**2*y + y**2, 2*x**3 + x*y - 1], (y, x), "lex"),
    ([x - z**2, y - z**3], (x, y, z), "lex"),
    ([x**3 - 2*x*y, x**2*y + x - 2*y**2], (x, y), "grlex"),
    ([-x**2 + y, -x**3 + z], (x, y, z), "lex"),
    ([-x**2 + y, -x**3 + z], (x, y, z), "grlex"),
    ([-x**2 + z, -x**3 + y], (x, y, z), "lex"),
    ([x - y**2, -y**3 + z], (x, y, z), "grlex"),
    ([-y**2 + z, x - y**3], (x, y, z), "lex"),
    ([y - z**2, x - z**3], (x, y, z), "grlex"),
    ([4*x**2*y**2 + 4*x*y + 1, x**2 + y**2 - 1], (x, y), "lex"),
    ([x**2 + 1, y**4*x + x**3], (x, y), "lex"),
    ([x**2 + 1, y**4*x + x**3, x*y*z**3], (x, y, z), "grevlex"),
    ([x**3 - 1, x**2 - 1], (x,), "lex"),
    ([x**2 + y**2 - 1, x*y - 2], (x, y), "lex"),
    ([3*x**2 + y*z - 5*x - 1, 2*x + 3*x*y + y**2, x - 3*y + x*z - 2*z**2], (x, y, z), "lex"),
]


def sympy_basis(F, gens, order, modulus=None):
    """SymPy's reduced basis, sorted ascending as the program writes it."""
    options = {"order": order}
    if modulus is not None:
        options["modulus"] = modulus
    return list(reversed(sympy.groebner(F, *gens, **options).polys))


def random_system(rng, gens):
    """Two or three polynomials of degree at most 2 with small coefficients."""
    monomials = [sympy.Integer(1)] + list(gens) + [a * b for a in gens for b in gens]
    F = []
    for _ in range(rng.randint(2, 3)):
        terms = rng.sample(monomials, rng.randint(2, 4))
        F.append(rng.choice([-1, 1]) * rng.randint(1, 5) * terms[0]
                 + sum(rng.randint(-9, 9) * t for t in terms[1:]))
    return F


@pytest.mark.parametrize("F, gens, order", SYMPY_SYSTEMS)
def test_sympy_systems_agree(F, gens, order):
    expected = sympy_basis(F, gens, order)
    assert groebner.groebner(F, *gens, order=order) == expected
    # The generators as one sequence, and Polys for expressions, as SymPy takes them.
    polys = [sympy.Poly(f, *gens) for f in F]
    assert groebner.groebner(polys, list(gens), order=order) == expected


def test_random_systems_agree_over_q_and_modulo_a_prime():
    rng = random.Random(20260101)
    for case in range(36):
        gens = (x, y, z)
        F = random_system(rng, gens)
        order = ("lex", "grlex", "grevlex")[case % 3]
        modulus = None if case % 2 == 0 else 32003
        ours = groebner.groebner(F, *gens, order=order, modulus=modulus)
        assert ours == sympy_basis(F, gens, order, modulus), (F, order, modulus)


def input_file(order, names, lines):
    return "%s\n%d\n%s%d\n%s" % (order, len(names), "".join(n + "\n" for n in names),
                                 len(lines), "".join(l + "\n" for l in lines))


def run_program(text, *options):
    """The program on the file `input` holding text, its basis on standard output."""
    binary = os.environ.get("GROEBNER_BINARY")
    if not binary:
        pytest.skip("GROEBNER_BINARY names no program")
    with tempfile.TemporaryDirectory() as scratch:
        with open(os.path.join(scratch, "input"), "w", encoding="utf-8") as file:
            file.write(text)
        return subprocess.run([binary, "-q", *options, "input", "-"], cwd=scratch,
                              capture_output=True, check=False)


# Lines in the program's syntax, with fractions and an undeclared name.
PROGRAM_SYSTEMS = [
    ("lex", ["x", "y", "z"], ["x^2 +y +z -1", "x +y^2 +z -1", "x +y +z^2 -1"], ()),
    ("grevlex", ["a", "b"], ["3/4a^2*b -b +1/6", "a*b^2 -2a", "7"], ()),
    ("grlex", ["x", "y"], ["x^3y -2x*y", "x^2y +x -2y^2"], ("--modulus", "101")),
    ("grevlex", [], ["u^2 -v", "u*v -1"], ()),
]


@pytest.mark.parametrize("order, names, lines, options", PROGRAM_SYSTEMS)
def test_the_command_line_and_the_module_agree_byte_for_byte(order, names, lines, options):
    ran = run_program(input_file(order, names, lines), *options)
    assert ran.returncode == 0, ran.stderr
    modulus = int(options[1]) if options else None
    ours = groebner.groebner(lines, *names, order=order, modulus=modulus, as_strings=True)
    assert "".join(line + "\n" for line in ours).encode() == ran.stdout


# The questions of --eliminate and --saturate, and block orders, against the
# command line: (order, names, lines, the program's options, the call).
ELIMINATION_SYSTEMS = [
    ("grevlex(2),lex(1)", ["x", "y", "z"], ["x^2*y -x*y*z", "x*z^2 -y^3*x", "y*z -x +1"], (),
     lambda F, names, order: groebner.groebner(F, *names, order=order, as_strings=True)),
    ("grevlex", ["t", "x", "y"], ["x -t^2", "y -t^3 -t"], ("--eliminate", "t"),
     lambda F, names, order: groebner.eliminate(F, ["t"], *names, order=order, as_strings=True)),
    ("lex(1),grevlex(3)", ["t", "x", "y", "z"], ["x -t^3 +t", "y -t^2", "z*t -1"],
     ("--eliminate", "t"),
     lambda F, names, order: groebner.eliminate(F, [sympy.Symbol("t")], *names, order=order,
                                                as_strings=True)),
    ("grlex(2),grevlex(1)", ["x", "y", "z"], ["x^2*y -y*z^2", "y^2 -x*z*y"], ("--saturate", "y"),
     lambda F, names, order: groebner.saturate(F, "y", *names, order=order, as_strings=True)),
]


@pytest.mark.parametrize("order, names, lines, options, call", ELIMINATION_SYSTEMS)
def test_eliminate_saturate_and_block_orders_agree_with_the_command_line(order, names, lines,
                                                                          options, call):
    ran = run_program(input_file(order, names, lines), *options)
    assert ran.returncode == 0, ran.stderr
    assert "".join(line + "\n" for line in call(lines, names, order)).encode() == ran.stdout


# The ideals that --intersect, --quotient and --radical make, against the
# command line: (the call's name, order, names, F, G or None).
IDEAL_OPERATIONS = [
    ("intersect", "grevlex", ["x", "y", "z"], ["x", "y"], ["y -1", "z"]),
    ("quotient", "lex", ["x", "y", "z"], ["x^2", "x*y", "x*z"], ["y", "z"]),
    ("radical", "grevlex", ["x", "y", "z"],
     ["(x -1)^2*(y +2)", "y^3 -y^2", "z^2 -x*z", "x^3 -3x +2"], None),
]


@pytest.mark.parametrize("name, order, names, F, G", IDEAL_OPERATIONS)
def test_intersect_quotient_and_radical_agree_with_the_command_line(name, order, names, F, G):
    call = getattr(groebner, name)
    if G is None:
        ours = call(F, *names, order=order, as_strings=True)
        ran = run_program(input_file(order, names, F), "--" + name)
    else:
        ours = call(F, G, *names, order=order, as_strings=True)
        with tempfile.TemporaryDirectory() as scratch:
            path = os.path.join(scratch, "G")
            with open(path, "w", encoding="utf-8") as file:
                file.write("".join(g + "\n" for g in G))
            ran = run_program(input_file(order, names, F), "--" + name, path)
    assert ran.returncode == 0, ran.stderr
    assert "".join(line + "\n" for line in ours).encode() == ran.stdout


def test_lift_gives_cofactors_whose_sum_is_the_polynomial():
    sympy = pytest.importorskip("sympy")
    x, y = sympy.symbols("x y")
    F = ["x^3 -2*x*y", "x^2*y -2*y^2 +x"]
    polys = ["x^2", "x^4*y -3*x*y"]
    cofactors = groebner.lift(polys, F, "x", "y", order="grevlex")
    for p, block in zip(polys, cofactors):
        total = sum((c * sympy.Poly(sympy.sympify(f.replace("^", "**")), x, y, domain="QQ")
                     for c, f in zip(block, F)), sympy.Poly(0, x, y, domain="QQ"))
        assert total == sympy.Poly(sympy.sympify(p.replace("^", "**")), x, y, domain="QQ")
    with tempfile.TemporaryDirectory() as scratch:
        path = os.path.join(scratch, "polys")
        with open(path, "w", encoding="utf-8") as file:
            file.write("".join(p + "\n" for p in polys))
        ran = run_program(input_file("grevlex", ["x", "y"], F), "--lift", path)
    lines = groebner.lift(polys, F, "x", "y", order="grevlex", as_strings=True)
    assert "\n".join("".join(c + "\n" for c in block) for block in lines).encode() == ran.stdout
    with pytest.raises(ValueError, match=r"polys\[1\] is not in the ideal"):
        groebner.lift(["x^2", "x +1"], F, "x", "y", order="grevlex", as_strings=True)


def test_components_agree_with_the_command_line():
    F = ["(x^2 -2)*(x -1)^2", "y^2 -x"]
    found = groebner.components(F, "x", "y", order="grevlex", as_strings=True)
    assert [solutions for _, solutions in found] == [1, 1, 4]
    ran = run_program(input_file("grevlex", ["x", "y"], F), "--components")
    text = "\n".join("component %d: %d solution%s\n" % (k + 1, n, "" if n == 1 else "s") +
                     "".join(line + "\n" for line in basis)
                     for k, (basis, n) in enumerate(found))
    assert text.encode() == ran.stdout
    with pytest.raises(ValueError, match="infinitely many solutions"):
        groebner.components(["x^2"], "x", "y", as_strings=True)


def test_weights_in_order_agree_with_the_command_line():
    order = "weights(1,3,1),grevlex"
    F = ["x^2 -y*z", "y^2 -x*z +1", "z^3 -x"]
    names = ["x", "y", "z"]
    ran = run_program(input_file(order, names, F))
    assert ran.returncode == 0, ran.stderr
    ours = groebner.groebner(F, *names, order=order, as_strings=True)
    assert "".join(line + "\n" for line in ours).encode() == ran.stdout
    assert ours != groebner.groebner(F, *names, order="grevlex", as_strings=True)
    ran = run_program(input_file(order, names, F), "--eliminate", "z")
    eliminated = groebner.eliminate(F, ["z"], *names, order=order, as_strings=True)
    assert "".join(line + "\n" for line in eliminated).encode() == ran.stdout
    with pytest.raises(ValueError, match="order"):
        groebner.groebner(F, *names, order="weights(1,3),grevlex", as_strings=True)


def test_a_radical_of_infinitely_many_solutions_is_refused():
    with pytest.raises(ValueError, match="infinitely many solutions"):
        groebner.radical(["x^2"], "x", "y", as_strings=True)


def test_block_orders_run_at_once_from_two_threads():
    # Each thread under its own block order; both bases as one thread alone gives them.
    F = ["x^2*y -x*y*z +w", "x*z^2 -y^3*x", "y*z*w -x +1"]
    orders = ["grevlex(2),lex(2)", "lex(1),grevlex(3)"]
    alone = {order: groebner.groebner(F, "x", "y", "z", "w", order=order, as_strings=True)
             for order in orders}
    assert alone[orders[0]] != alone[orders[1]]
    results = {}
    start = threading.Barrier(2)

    def compute(order):
        start.wait()
        for _ in range(5):
            results.setdefault(order, []).append(
                groebner.groebner(F, "x", "y", "z", "w", order=order, as_strings=True))

    threads = [threading.Thread(target=compute, args=(order,)) for order in orders]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for order in orders:
        assert results[order] == [alone[order]] * 5


def test_block_orders_and_elimination_refuse_clearly():
    for call, words in [
            (lambda: groebner.groebner(["x*y -1"], "x", "y", order="grevlex(1)"),
             "the blocks cover 1 variable, but there are 2 generators"),
            (lambda: groebner.groebner(["x*y -1"], "x", "y", order="grevlex(1),lex(x)"),
             "order, column"),
            (lambda: groebner.eliminate(["x*y -1"], ["x + 1"], "x", "y"),
             "variables[0]: 'x + 1' is not a generator"),
            (lambda: groebner.eliminate(["x*y -1"], ["x", "y"], "x", "y"),
             "at least one must be kept")]:
        with pytest.raises(ValueError, match=re.escape(words)):
            call()


@pytest.mark.parametrize("lines", [
    ["x^2 +y +", "x"],
    ["x +1.5y"],
    ["x y"],
    ["2/0x +1"],
    ["2x + 3y = 5"],
])
def test_errors_are_the_command_lines_placed_in_the_list(lines):
    ran = run_program(input_file("lex", ["x", "y"], lines))
    assert ran.returncode == 1
    # input:LINE:COLUMN: ... of the file's line 6 + k is F[k], column COLUMN: ...
    place, rest = ran.stderr.decode().split(": error: ", 1)
    _, line, column = place.split(":")
    with pytest.raises(ValueError) as raised:
        groebner.groebner(lines, "x", "y")
    assert str(raised.value) + "\n" == "F[%d], column %s: error: %s" % (int(line) - 6, column, rest)


# Elements the module refuses, and the words its message must hold: the
# element's place, what is wrong with it, never a line of a file.
REFUSED = [
    (lambda: groebner.groebner(["x", "x +"], "x"), ["F[1], column 4: error"]),
    (lambda: groebner.groebner(["x"], "x", "2y"), ["gens[1], column 1: error", "digit"]),
    (lambda: groebner.groebner(["x"], "x", "y", "x"), ["gens[2]", "`x` is also gens[0]"]),
    (lambda: groebner.reduce(["x", "x^"], ["x"], "x"), ["polys[1], column 3: error"]),
    (lambda: groebner.verify(["x^2 +"], ["x"], "x"), ["G[0], column 6: error"]),
    (lambda: groebner.groebner([x * y - z], x, y), ["F[0] holds z", "generators x, y"]),
    (lambda: groebner.verify([x**2 - y, w - 1], [x**2 - y], x, y), ["G[1] holds w"]),
    (lambda: groebner.groebner([x, x * y - 1.5], x, y), ["F[1]", "floating-point", "1.5"]),
    (lambda: groebner.groebner([x - sympy.sqrt(2)], x), ["F[0]", "sqrt(2)", "not a rational"]),
    (lambda: groebner.groebner([x - sympy.sqrt(2)]), ["F[0]", "sqrt(2)", "not a rational"]),
    (lambda: groebner.groebner([x**2 + sympy.I]), ["F[0]", "I, which is not a rational"]),
    (lambda: groebner.groebner([sympy.exp(x) - 1], x), ["F[0]", "exp(x)"]),
    (lambda: groebner.groebner([sympy.Poly(x**2 + 3, x, modulus=5)]), ["F[0]", "modulus=5"]),
    (lambda: groebner.reduce([x], [sympy.Poly(x + 3, x, modulus=5)], modulus=7),
     ["F[0] is a Poly over GF(5), but modulus=7"]),
    (lambda: groebner.solve([sympy.Poly(x + 3, x, modulus=5)]), ["GF(5)", "over Q"]),
    (lambda: groebner.groebner([x**(2**40) - 1, y - 1], x, y),
     ["F[0], column 3: error", "exponent is larger than 2147483647"]),
    (lambda: groebner.groebner([x], x, order=sympy.polys.orderings.ProductOrder(
        (sympy.grevlex, lambda m: m[:1]), (sympy.lex, lambda m: m[1:]))),
     ["ProductOrder", "grevlex(2),lex(1)"]),
]


@pytest.mark.parametrize("call, words", REFUSED)
def test_refusals_name_the_element_and_the_fault(call, words):
    with pytest.raises(ValueError) as raised:
        call()
    for word in words:
        assert word in str(raised.value)
    assert not re.search(r"input:|line \d|polynomial count", str(raised.value))


def test_names_outside_the_generators_are_added_never_read_as_one():
    # The command line adds an undeclared name as the smallest variable.
    with pytest.warns(UserWarning, match=r"polys\[0\], column 7: warning: `w` is not declared"):
        assert groebner.reduce(["x^2 + w"], ["x^2 - y"], "x", "y", as_strings=True) == ["y +w"]
    with pytest.warns(UserWarning, match=r"G\[1\], column 1: warning: `w` is not declared"):
        claim = groebner.verify(["x^2 - y", "w - 1"], ["x^2 - y"], "x", "y")
    assert not claim["is_basis"] and claim["reason"] == "claimed polynomial 2 is not in the ideal"
    with pytest.warns(UserWarning, match=r"F\[0\], column 1: warning: `x²` is read as one name"):
        groebner.groebner(["x² -1"])


def test_arguments_of_the_wrong_type_are_refused_clearly():
    for arguments in [{"modulus": "7"}, {"modulus": 7.0}, {"cancel": 5}, {"threads": 1.0},
                      {"order": 5}]:
        with pytest.raises(TypeError, match="^%s: " % next(iter(arguments))):
            groebner.groebner(["x*y -1"], "x", "y", **arguments)
    # A Poly over GF(p) with its modulus is taken, by every question.
    f = sympy.Poly(x**2 + 3, x, modulus=5)
    assert groebner.groebner([f], modulus=5) == [f]
    assert groebner.reduce([x**3], [f], x, modulus=5) == [sympy.Poly(2*x, x, modulus=5)]


def test_coefficients_of_any_length():
    big = 10**5000 + 1  # beyond Python's limit on decimal conversions
    assert groebner.groebner([x - big, y - x], x, y) == [
        sympy.Poly(y - big, x, y, domain="ZZ"), sympy.Poly(x - big, x, y, domain="ZZ")]
    form, = groebner.reduce([x**2], [3*x - big], x)
    assert form == sympy.Poly(sympy.Rational(big**2, 9), x, domain="QQ")


def test_bad_arguments_raise_value_error():
    for arguments in [{"order": "revlex"}, {"order": [("grevlex", 1), ("lex", 1)]},
                      {"modulus": 8}, {"modulus": 1}, {"threads": 0}, {"engine": "f5"}]:
        with pytest.raises(ValueError):
            groebner.groebner(["x*y -1"], "x", "y", **arguments)
    with pytest.raises(ValueError):
        groebner.groebner([x * y - 1.5], x, y)  # floating-point coefficients
    with pytest.raises(ValueError):
        groebner.groebner([x * y - z], x, y)  # z is neither a generator nor a number


def cyclic(n):
    X = sympy.symbols("c0:%d" % n)
    F = [sum(sympy.prod([X[(s + j) % n] for j in range(k)]) for s in range(n))
         for k in range(1, n)]
    return F + [sympy.prod(X) - 1], X


def computing_threads():
    return [t for t in threading.enumerate() if t.name == "groebner"]


def test_a_computation_cancelled_from_another_thread_stops():
    F, X = cyclic(7)  # seconds of work
    for engine in ("f4", "buchberger"):
        token = groebner.CancelToken()
        threading.Timer(0.2, token.cancel).start()
        with pytest.raises(groebner.Cancelled):
            groebner.groebner(F, *X, order="grevlex", engine=engine, cancel=token)
    # Every question hands the token down, and none leaves its worker running.
    questions = [lambda token: groebner.solve(F, *X, cancel=token),
                 # a minute of root refinement, past the basis
                 lambda token: groebner.solve(["x^300 -x -1"], "x", digits=20000, cancel=token),
                 lambda token: groebner.invariants(F, *X, cancel=token),
                 lambda token: groebner.reduce([X[0]**9], F, *X, cancel=token)]
    for question in questions:
        token = groebner.CancelToken()
        threading.Timer(0.2, token.cancel).start()
        with pytest.raises(groebner.Cancelled):
            question(token)
        assert not computing_threads()


def test_the_gil_is_released_while_computing():
    F, X = cyclic(6)
    done = threading.Event()
    rounds = 0

    def compute():
        groebner.groebner(F, *X, order="grevlex", engine="buchberger", threads=1)
        done.set()

    worker = threading.Thread(target=compute)
    worker.start()
    while not done.is_set():
        rounds += 1
    worker.join()
    assert rounds > 1000


def test_ctrl_c_stops_a_computation():
    # An interpreter started in the background inherits SIGINT ignored; the
    # child puts back the handler that an interactive one has.
    script = ("import signal, sympy, groebner\n"
              "signal.signal(signal.SIGINT, signal.default_int_handler)\n"
              "X = sympy.symbols('c0:7')\n"
              "F = [sum(sympy.prod([X[(s + j) % 7] for j in range(k)]) for s in range(7))"
              " for k in range(1, 7)] + [sympy.prod(X) - 1]\n"
              "print('started', flush=True)\n"
              "try:\n"
              "    groebner.groebner(F, *X, order='grevlex', engine='buchberger')\n"
              "finally:\n"
              "    import threading\n"
              "    print('running', [t.name for t in threading.enumerate()], flush=True)\n")
    child = subprocess.Popen([sys.executable, "-c", script], stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE)
    try:
        assert child.stdout.readline() == b"started\n"
        time.sleep(0.5)
        child.send_signal(signal.SIGINT)
        out, err = child.communicate(timeout=120)
    finally:
        child.kill()
    assert child.returncode != 0
    assert b"KeyboardInterrupt" in err
    # The worker stopped before the interrupt reached the caller.
    assert out == b"running ['MainThread']\n"


def test_strings_without_sympy_objects_and_generators():
    assert groebner.groebner(["x*y -1", "y^2 -x"], as_strings=True) == ["y^3 -1", "x -y^2"]
    assert groebner.groebner([], "x") == []


# Systems for the questions: zero-dimensional ones, one of positive dimension,
# the unit ideal, and one over Z/p.
QUESTION_SYSTEMS = [
    (["x"], ["x^2 -2"], ()),
    (["x", "y"], ["x^2 +y^2 -4", "x*y -1"], ()),
    (["x", "y", "z"], ["x^2 +y +z -1", "x +y^2 +z -1", "x +y +z^2 -1"], ()),
    (["x", "y"], ["x^2 -y^3"], ()),
    (["x", "y"], ["x +1", "x"], ()),
    (["x", "y"], ["x^3y -2x*y", "x^2y +x -2y^2"], ("--modulus", "101")),
]


@pytest.mark.parametrize("names, lines, options", QUESTION_SYSTEMS)
def test_invariants_are_those_of_the_command_line(names, lines, options):
    ran = run_program(input_file("grevlex", names, lines), "--invariants", *options)
    assert ran.returncode == 0, ran.stderr
    modulus = int(options[1]) if options else None
    ours = groebner.invariants(lines, *names, modulus=modulus)
    shown = ran.stdout.decode().splitlines()
    solutions = "infinite" if ours["solutions"] is None else str(ours["solutions"])
    assert shown[:3] == ["dimension: %d" % ours["dimension"], "degree: %d" % ours["degree"],
                         "solutions: " + solutions]
    assert ours["proven"] == ("proof: none" not in shown)
    # P(1), the numerator's sum, is the degree.
    if ours["dimension"] >= 0:
        assert sum(ours["series_numerator"]) == ours["degree"]


@pytest.mark.parametrize("complex_", [False, True])
@pytest.mark.parametrize("names, lines, options", QUESTION_SYSTEMS[:3])
def test_solutions_are_the_command_lines_byte_for_byte(names, lines, options, complex_):
    asked = ("--solve", "--digits", "12") + (("--complex",) if complex_ else ())
    ran = run_program(input_file("lex", names, lines), *asked)
    assert ran.returncode == 0, ran.stderr
    ours = groebner.solve(lines, *names, digits=12, complex=complex_)
    assert "".join(" ".join(point) + "\n" for point in ours).encode() == ran.stdout


def test_solutions_agree_with_sympy():
    F = [x**2 + y**2 - 4, x*y - 1]
    ours = sorted(tuple(float(c) for c in point) for point in groebner.solve(F, x, y))
    theirs = sorted(tuple(float(s[g]) for g in (x, y))
                    for s in sympy.solve(F, [x, y], dict=True))
    assert len(ours) == len(theirs) == 4
    for a, b in zip(ours, theirs):
        assert a == pytest.approx(b, rel=1e-13)


def test_questions_refuse_what_has_no_answer():
    with pytest.raises(ValueError, match="infinitely many solutions"):
        groebner.solve(["x^2 -y^3"], "x", "y")
    with pytest.raises(ValueError):
        groebner.solve(["x^2 -2"], "x", digits=0)


def test_normal_forms_are_the_command_lines_and_sympys():
    F = ["x^2 +y^2 -4", "x*y -1"]
    polys = ["x^3", "y^3/2 +x", "", "x^2*y +1/3"]
    for order, options in [("grevlex", ()), ("lex", ()), ("grlex", ("--modulus", "101"))]:
        with tempfile.TemporaryDirectory() as scratch:
            path = os.path.join(scratch, "polys")
            with open(path, "w", encoding="utf-8") as file:
                file.write("".join(p + "\n" for p in polys))
            ran = run_program(input_file(order, ["x", "y"], F), "--reduce", path, *options)
        assert ran.returncode == 0, ran.stderr
        modulus = int(options[1]) if options else None
        ours = groebner.reduce(polys, F, "x", "y", order=order, modulus=modulus, as_strings=True)
        assert "".join(line + "\n" for line in ours).encode() == ran.stdout
    # SymPy's remainder on division by its own reduced basis is the normal form.
    G = sympy.groebner([x**2 + y**2 - 4, x*y - 1], x, y, order="grevlex")
    for p in [x**3, y**3 / 2 + x, x**2*y + sympy.Rational(1, 3)]:
        ours = groebner.reduce([p], [x**2 + y**2 - 4, x*y - 1], x, y, order="grevlex")[0]
        remainder = sympy.reduced(p, list(G.exprs), x, y, order="grevlex", domain="QQ")[1]
        assert ours == sympy.Poly(remainder, x, y, domain="QQ")


def test_verification_is_the_command_lines():
    F = ["x^2 +y^2 -4", "x*y -1"]
    basis = groebner.groebner(F, "x", "y", order="grevlex", as_strings=True)
    cases = [(basis, "yes", True), (list(reversed(basis)), "yes", True),
             (F, "no", False), (basis[:1] + ["x +1"], "no", False)]
    for G, word, reduced in cases:
        with tempfile.TemporaryDirectory() as scratch:
            path = os.path.join(scratch, "claim")
            with open(path, "w", encoding="utf-8") as file:
                file.write("".join(g + "\n" for g in G))
            ran = run_program(input_file("grevlex", ["x", "y"], F), "--verify", path)
        ours = groebner.verify(G, F, "x", "y", order="grevlex")
        assert ran.stdout.decode().startswith(word + ":")
        assert ours["is_basis"] == (word == "yes")
        assert ours["reduced"] == reduced
        assert (ours["reason"] == "") == ours["is_basis"]
    with pytest.raises(ValueError, match=r"^polys\[0\], column 4: error"):
        groebner.reduce(["x +"], F, "x", "y")


def test_the_readmes_and_the_docstrings_run_as_written():
    # Every Python session of the front README and of the package's, one after
    # the other as a reader types them, and the examples of the docstrings.
    here = os.path.dirname(__file__)
    parser, runner = doctest.DocTestParser(), doctest.DocTestRunner(optionflags=doctest.ELLIPSIS)
    for readme in (os.path.join(here, "..", "..", "README.md"), os.path.join(here, "..", "README.md")):
        with open(readme, encoding="utf-8") as file:
            sessions = re.findall(r"```python\n(.*?)```", file.read(), re.S)
        assert sessions, readme
        failed, _ = runner.run(parser.get_doctest("".join(sessions), {}, readme, readme, 0))
        assert failed == 0, readme
    assert doctest.testmod(groebner, optionflags=doctest.ELLIPSIS).failed == 0
