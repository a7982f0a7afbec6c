#!/usr/bin/env python3
"""The Singular side of bench/compare.sh, for measurement only.

  singular_peer.py script INPUT MODULUS [OPTION...]   a Singular script, on
      standard output, that computes the reduced basis of INPUT's ideal with std
      (redSB, redTail) over Q (MODULUS 0) or Z/MODULUS and prints one element a
      line; with --eliminate NAMES, Singular's eliminate and then the reduced
      basis in the ring of the other variables under the induced order; with
      --saturate POLY, sat from elim.lib and then the reduced basis; with
      --intersect FILE or --quotient FILE (one of our polynomials a line),
      intersect or quotient and then std; with --radical, radical from
      primdec.lib and then std; with --lift FILE, lift(i, j) of FILE's
      polynomials j (nothing printed); with --components, minAssGTZ from
      primdec.lib, each prime's std and vdim, blocks as --components writes
      them
  singular_peer.py liftcheck INPUT MODULUS FILE OURS   a Singular script that
      prints 1 when our cofactors (OURS, as --lift writes them) of FILE's
      polynomials multiply out to them, else 0
  singular_peer.py invariants INPUT MODULUS   a Singular script that computes
      std of INPUT's ideal under dp, whatever INPUT's order, and prints the
      lines "dimension: D", "degree: M" and "solutions: V" from dim, mult and
      vdim (vdim -1, infinitely many, printed as "infinite")
  singular_peer.py same INPUT MODULUS OURS THEIRS   exit 0 when the two basis
      files hold the same polynomials up to constant factors, else 1 and the
      first difference on standard output
  singular_peer.py samecomponents INPUT MODULUS OURS THEIRS   the same for two
      files of components (blocks "component K: N solutions" and a basis):
      the same primes, each with the same number of solutions

Singular's ring names the variables x(1) .. x(n) in the input's variable
order, so that no name of the input can clash with one of Singular's.
"""

import re
import sys
from fractions import Fraction
from math import gcd

# Coefficients of thousands of digits are read and compared whole.
sys.set_int_max_str_digits(0)

ORDERINGS = {"lex": "lp", "grlex": "Dp", "grevlex": "dp"}


def read_input(path):
    """The order, the variable names (declared, then first met) and the
    polynomials as lists of (coefficient, {variable index: exponent})."""
    with open(path) as stream:
        lines = [line.rstrip("\r\n") for line in stream]
    position = 1

    def next_nonblank():
        nonlocal position
        while lines[position].strip() == "":
            position += 1
        position += 1
        return lines[position - 1]

    names = []
    for _ in range(int(next_nonblank())):
        name = next_nonblank().strip()
        if name not in names:
            names.append(name)
    count = int(next_nonblank())
    while count and lines[position].strip() == "":
        position += 1
    polynomials = [parse_ours(line, names) for line in lines[position:position + count]]
    return lines[0].strip(), names, polynomials


TERM = re.compile(r"\s*([+-]?)\s*([^+\-\s][^+\-]*)")


def parse_monomial(text, names):
    """Factors name[^e], joined by "*" or, after an exponent, by nothing."""
    monomial = {}
    position = 0
    while position < len(text):
        start = position
        while position < len(text) and text[position] not in "*^":
            position += 1
        name = text[start:position]
        exponent = 1
        if position < len(text) and text[position] == "^":
            position += 1
            start = position
            while position < len(text) and text[position].isdigit():
                position += 1
            exponent = int(text[start:position])
        if position < len(text) and text[position] == "*":
            position += 1
        if name not in names:
            names.append(name)
        index = names.index(name)
        monomial[index] = monomial.get(index, 0) + exponent
    return monomial


def parse_ours(line, names):
    """A polynomial line in our syntax; new names are appended to names."""
    terms = []
    for sign, text in TERM.findall(line.strip()):
        text = text.strip()
        match = re.match(r"(\d*)(?:/(\d+))?", text)
        digits = match.group(0)
        coefficient = (Fraction(int(match.group(1)), int(match.group(2) or 1))
                       if match.group(1) else 1)
        monomial = parse_monomial(text[len(digits):].lstrip("*"), names)
        terms.append((-coefficient if sign == "-" else coefficient, monomial))
    return terms


SINGULAR_FACTOR = re.compile(r"x\((\d+)\)(?:\^(\d+))?")


def parse_singular(line):
    terms = []
    for sign, text in TERM.findall(line.strip()):
        match = re.match(r"(\d+)(?:/(\d+))?\*?", text)
        coefficient = Fraction(1)
        if match:
            coefficient = Fraction(int(match.group(1)), int(match.group(2) or 1))
            text = text[match.end():]
        monomial = {int(i) - 1: int(e or 1) for i, e in SINGULAR_FACTOR.findall(text)}
        terms.append((-coefficient if sign == "-" else coefficient, monomial))
    return terms


def singular_term(coefficient, monomial):
    factors = [f"x({i + 1})" + (f"^{e}" if e != 1 else "") for i, e in sorted(monomial.items())]
    return "*".join([str(coefficient)] + factors)


def blocks_of(order, count):
    """Our order line as (Singular ordering, variable count) blocks."""
    if "(" not in order:
        return [(ORDERINGS[order], count)]
    return [(ORDERINGS[kind], int(n)) for kind, n in re.findall(r"(\w+)\((\d+)\)", order)]


def singular_ordering(blocks):
    if len(blocks) == 1:
        return blocks[0][0]
    return "(" + ",".join(f"{kind}({n})" for kind, n in blocks) + ")"


def singular_polynomial(terms):
    return "".join(("+" if c > 0 and k else "") + singular_term(c, m)
                   for k, (c, m) in enumerate(terms)) or "0"


def script(path, modulus, options=()):
    order, names, polynomials = read_input(path)
    options = list(options)
    eliminated = []
    saturate = None
    operation = None  # (Singular's function, the other ideal's lines or None)
    while options:
        if options[0] == "--radical":
            operation = ("radical", None)
            options = options[1:]
            continue
        if options[0] == "--components":
            operation = ("components", None)
            options = options[1:]
            continue
        if options[0] in ("--intersect", "--quotient", "--lift"):
            with open(options[1]) as stream:
                other = [parse_ours(line, names) for line in stream if line.strip()]
            operation = (options[0][2:], other)
        elif options[0] == "--eliminate":
            eliminated = [names.index(name) for name in options[1].split(",")]
        elif options[0] == "--saturate":
            saturate = parse_ours(options[1], names)
        else:
            raise SystemExit(f"unknown option {options[0]}")
        options = options[2:]
    blocks = blocks_of(order, len(names))
    generators = ",\n".join(singular_polynomial(p) for p in polynomials)
    text = (f"ring r = {modulus}, (x(1..{max(len(names), 1)})), {singular_ordering(blocks)};\n"
            f"short = 0;\noption(redSB);\noption(redTail);\nideal i = {generators};\n")
    if operation is not None:
        function, other = operation
        if function == "components":
            return ('LIB "primdec.lib";\n' + text +
                    "list L = minAssGTZ(i);\nint q; int k;\nfor (q = 1; q <= size(L); q++) {\n"
                    "  ideal g = std(L[q]);\n"
                    '  print("component " + string(q) + ": " + string(vdim(g)) + " solutions");\n'
                    "  for (k = 1; k <= size(g); k++) { print(g[k]); }\n"
                    '  print("");\n  kill g;\n}\nquit;\n')
        if function == "lift":
            return text + (f"ideal j = {','.join(singular_polynomial(p) for p in other) or '0'};\n"
                           "matrix T = lift(i, j);\nquit;\n")
        if other is None:
            text = 'LIB "primdec.lib";\n' + text + "ideal g = std(radical(i));\n"
        else:
            text += (f"ideal j = {','.join(singular_polynomial(p) for p in other) or '0'};\n"
                     f"ideal g = std({function}(i, j));\n")
    elif saturate is not None:
        text = 'LIB "elim.lib";\n' + text + (
            f"ideal g = std(sat(i, {singular_polynomial(saturate)})[1]);\n")
    elif eliminated:
        # The induced order: each block keeps its other variables.
        kept, induced, first = [], [], 0
        for kind, n in blocks:
            inside = [v for v in range(first, first + n) if v not in eliminated]
            kept += inside
            if inside:
                induced.append((kind, len(inside)))
            first += n
        product = "*".join(f"x({v + 1})" for v in eliminated)
        text += (f"ideal e = eliminate(i, {product});\n"
                 f"ring s = {modulus}, ({','.join(f'x({v + 1})' for v in kept)}), "
                 f"{singular_ordering(induced)};\nshort = 0;\noption(redSB);\noption(redTail);\n"
                 "ideal g = std(imap(r, e));\n")
    else:
        text += "ideal g = std(i);\n"
    return text + "int k;\nfor (k = 1; k <= size(g); k++) { print(g[k]); }\nquit;\n"


def ring_and_ideal(path, modulus, ordering):
    """INPUT's ring under a Singular ordering, and its ideal as i."""
    _, names, polynomials = read_input(path)
    generators = ",\n".join(singular_polynomial(p) for p in polynomials)
    return (f"ring r = {modulus}, (x(1..{max(len(names), 1)})), {ordering};\n"
            f"short = 0;\nideal i = {generators};\n")


def invariants(path, modulus):
    return (ring_and_ideal(path, modulus, "dp") + "ideal g = std(i);\n"
            'print("dimension: " + string(dim(g)));\n'
            'print("degree: " + string(mult(g)));\n'
            'if (vdim(g) < 0) { print("solutions: infinite"); }\n'
            'else { print("solutions: " + string(vdim(g))); }\nquit;\n')


def canonical(terms, modulus):
    """The polynomial up to a constant factor: over Q primitive with integer
    coefficients, over Z/p with residues; scaled so that the term with the
    greatest exponent tuple (a fixed choice, whatever the order) has
    coefficient 1 over Z/p and a positive one over Q."""
    exponents = lambda monomial: tuple(monomial.get(i, 0) for i in range(64))
    merged = {}
    for c, m in terms:
        key = exponents(m)
        merged[key] = merged.get(key, 0) + Fraction(c)
    if modulus:
        residues = {k: (v.numerator * pow(v.denominator, -1, modulus)) % modulus
                    for k, v in merged.items()}
        residues = {k: v for k, v in residues.items() if v}
        if not residues:
            return ()
        scale = pow(residues[max(residues)], -1, modulus)
        return tuple(sorted((k, v * scale % modulus) for k, v in residues.items()))
    merged = {k: v for k, v in merged.items() if v}
    if not merged:
        return ()
    denominators = 1
    for v in merged.values():
        denominators = denominators * v.denominator // gcd(denominators, v.denominator)
    integers = {k: int(v * denominators) for k, v in merged.items()}
    content = 0
    for v in integers.values():
        content = gcd(content, v)
    if integers[max(integers)] < 0:
        content = -content
    return tuple(sorted((k, v // content) for k, v in integers.items()))


def compare(path, modulus, ours, peer_polynomials):
    """0 when our basis file and the peer's polynomials agree up to constant
    factors, else 1 and the first difference on standard output."""
    _, names, _ = read_input(path)
    with open(ours) as stream:
        mine = sorted(canonical(parse_ours(line, names), modulus) for line in stream if line.strip())
    peer = sorted(canonical(p, modulus) for p in peer_polynomials)
    if len(mine) != len(peer):
        print(f"{len(mine)} elements against {len(peer)}")
        return 1
    for k, (a, b) in enumerate(zip(mine, peer)):
        if a != b:
            print(f"element {k + 1} of the sorted forms differs")
            return 1
    return 0


def same(path, modulus, ours, theirs):
    with open(theirs) as stream:
        return compare(path, modulus, ours, [parse_singular(line) for line in stream if line.strip()])


def liftcheck(path, modulus, lifted, ours):
    """A Singular script that prints 1 when the cofactors multiply out."""
    _, names, polynomials = read_input(path)
    with open(lifted) as stream:
        targets = [parse_ours(line, names) for line in stream if line.strip()]
    with open(ours) as stream:
        blocks = stream.read().split("\n\n")
    m = len(polynomials)
    rows = [[parse_ours(line, names) for line in block.split("\n") if line.strip()]
            for block in blocks if block.strip()]
    entries = []
    for r in range(m):
        for block in rows:
            entries.append(singular_polynomial(block[r]) if r < len(block) else "0")
    order = singular_ordering(blocks_of(read_input(path)[0], len(names)))
    text = ring_and_ideal(path, modulus, order)
    return text + (f"ideal j = {','.join(singular_polynomial(p) for p in targets)};\n"
                   f"matrix C[{m}][{len(rows)}] = {','.join(entries)};\n"
                   "print(matrix(i) * C == matrix(j));\nquit;\n")


def components_of(path, modulus, file, singular):
    """The components of a file as a sorted list of (solutions, basis)."""
    _, names, _ = read_input(path)
    parse = parse_singular if singular else (lambda line: parse_ours(line, names))
    found = []
    with open(file) as stream:
        for block in stream.read().split("component ")[1:]:
            lines = [line for line in block.split("\n") if line.strip()]
            solutions = int(lines[0].split(": ")[1].split()[0])
            basis = sorted(canonical(parse(line.rstrip(",")), modulus) for line in lines[1:])
            found.append((solutions, basis))
    return sorted(found)


def main(argv):
    if len(argv) >= 4 and argv[1] == "script":
        sys.stdout.write(script(argv[2], int(argv[3]), argv[4:]))
        return 0
    if len(argv) == 4 and argv[1] == "invariants":
        sys.stdout.write(invariants(argv[2], int(argv[3])))
        return 0
    if len(argv) == 6 and argv[1] == "liftcheck":
        sys.stdout.write(liftcheck(argv[2], int(argv[3]), argv[4], argv[5]))
        return 0
    if len(argv) == 6 and argv[1] == "samecomponents":
        mine = components_of(argv[2], int(argv[3]), argv[4], False)
        theirs = components_of(argv[2], int(argv[3]), argv[5], True)
        if mine != theirs:
            print(f"{len(mine)} components against {len(theirs)}, or a prime differs")
            return 1
        return 0
    if len(argv) == 6 and argv[1] == "same":
        return same(argv[2], int(argv[3]), argv[4], argv[5])
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
