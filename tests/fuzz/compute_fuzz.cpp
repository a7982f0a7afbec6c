// The computation on small systems decoded from the bytes: at most 3
// variables, 1 to 3 polynomials of at most 4 terms, total degree up to 3 (2 in
// a system of three polynomials in three variables, whose lex bases can take
// the reference engine minutes), coefficients -8 ... 8, under the order
// the first byte picks. The result must be the reduced Gröbner basis of the
// ideal, checked by its defining properties, and every engine must give the
// same text; so must both engines modulo a prime the bytes pick.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "algebra/monomial_order.h"
#include "algebra/orders.h"
#include "algebra/progress.h"
#include "algebra/statistics.h"
#include "solver/engine.h"
#include "driver/gmp_memory.h"
#include "driver/options.h"
#include "groebner/groebner.h"
#include "text/var_dump.h"

namespace {

using namespace groebner;

using Poly = Polynom<GMPint>;

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    unsigned next(unsigned bound) { return position_ < size_ ? data_[position_++] % bound : 0; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

std::vector<Poly> decodeSystem(Bytes& bytes, const MonomLess& order, unsigned variables) {
    std::vector<Poly> system;
    const unsigned count = 1 + bytes.next(3);
    const unsigned maxExponent = variables == 3 && count == 3 ? 2 : 3;
    for (unsigned n = 0; n < count; ++n) {
        Poly p(order);
        for (unsigned t = 1 + bytes.next(4); t > 0; --t) {
            Monom m;
            unsigned degree = 0;
            for (std::uint32_t v = 0; v < variables; ++v) {
                const unsigned e = bytes.next(maxExponent + 1);
                if (e != 0 && degree + e <= maxExponent) {
                    m[v] = e;
                    degree += e;
                }
            }
            GMPint c;
            c = static_cast<long>(bytes.next(17)) - 8;
            p.addNom(m, c);
        }
        system.push_back(p);
    }
    return system;
}

[[noreturn]] void fail(const std::string& what, const std::string& detail) {
    std::fprintf(stderr, "%s\n%s\n", what.c_str(), detail.c_str());
    std::abort();
}

std::string textOf(const VarDump& vars, const std::vector<Poly>& polynomials) {
    std::string text;
    for (const auto& p : polynomials)
        text += vars.Polynomtostr(p) + '\n';
    return text;
}

bool anyTermDivisibleBy(const Monom& leading, const Poly& p) {
    for (const auto& term : p.getTerms())
        if (term.first.divisible(leading))
            return true;
    return false;
}

// The defining properties: every input reduces to zero, so does every
// S-polynomial; no term of an element is divisible by another element's
// leading monomial; every element is primitive with a positive leading
// coefficient; the elements ascend by leading monomial.
void checkReducedBasis(const std::vector<Poly>& input,
                       const std::vector<Poly>& result, const std::string& shown) {
    Polynombasis<GMPint> g;
    for (const auto& p : result)
        g.addPolynom(p);
    if (g.getSize() != result.size())
        fail("elements are not distinct and primitive", shown);
    for (const auto& p : input)
        if (!p.getRemainder(g).isNull())
            fail("an input does not reduce to zero", shown);
    for (unsigned a = 0; a < result.size(); ++a) {
        const Poly& p = result[a];
        if (p.isNull() || !(p.LC() >= 1L))
            fail("an element is zero or has a negative leading coefficient", shown);
        for (unsigned b = 0; b < result.size(); ++b) {
            if (b > a && !S(p, result[b]).getRemainder(g).isNull())
                fail("an S-polynomial does not reduce to zero", shown);
            if (b != a && anyTermDivisibleBy(result[b].LM(), p))
                fail("the basis is not interreduced", shown);
        }
        if (a > 0 && !p.order()(result[a - 1].LM(), p.LM()))
            fail("the basis is not sorted ascending", shown);
    }
}

void checkSystem(Bytes& bytes, const MonomLess& order) {
    VarDump vars;
    for (const char* name : {"x", "y", "z"})
        vars.addVar(name);
    const unsigned variables = 1 + bytes.next(3);
    const auto input = decodeSystem(bytes, order, variables);
    const std::string shown = "input:\n" + textOf(vars, input);

    Statistics statistics;
    solver::Options options;
    options.engine = solver::Engine::reference;
    options.seed = bytes.next(256);  // the primes too come from the bytes: a finding replays
    const auto reference = computeBasis(input, order, variables, options, noProgress(), statistics);
    checkReducedBasis(input, reference, shown + "result:\n" + textOf(vars, reference));
    const std::string expected = textOf(vars, reference);
    for (const solver::Engine engine : {solver::Engine::modular}) {
        options.engine = engine;
        const auto other = computeBasis(input, order, variables, options, noProgress(), statistics);
        if (textOf(vars, other) != expected)
            fail("engines disagree", shown + "reference:\n" + expected + "other:\n" +
                                         textOf(vars, other));
    }
    // Over Z/p too, for a prime the bytes pick; the small ones are the likeliest
    // to be unlucky for the ideal over Q, and the basis of the ideal modulo p is
    // what both engines must give.
    static constexpr std::uint32_t primes[] = {2, 3, 7, 65521, 2147483647};
    options.modulus = primes[bytes.next(5)];
    options.engine = solver::Engine::reference;
    const std::string modulo =
        textOf(vars, computeBasis(input, order, variables, options, noProgress(), statistics));
    options.engine = solver::Engine::modular;
    const std::string other =
        textOf(vars, computeBasis(input, order, variables, options, noProgress(), statistics));
    if (other != modulo)
        fail("engines disagree modulo " + std::to_string(*options.modulus),
             shown + "reference:\n" + modulo + "other:\n" + other);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool installed = (installGmpMemoryFunctions(), true);
    (void)installed;
    Bytes bytes(data, size);
    switch (bytes.next(3)) {
    case 0: checkSystem(bytes, MonomialOrder::lex); break;
    case 1: checkSystem(bytes, MonomialOrder::grlex); break;
    default: checkSystem(bytes, MonomialOrder::grevlex); break;
    }
    return 0;
}
