#include "modular/modulus_route.h"

#include <cstdint>
#include <string>
#include <utility>

#include "f4/fglm.h"
#include "f4/fglm_staircase.h"
#include "modular/fglm_route.h"
#include "modular/homogenization.h"
#include "modular/integer_polynomial.h"

namespace groebner::modular {

namespace {

void noteRoute(const f4::RunHooks& hooks, std::string words) {
    if (hooks.statistics != nullptr)
        hooks.statistics->text("route over Z/P", std::move(words));
}

// The homogenized ideal under "degree, then the order" (t the smallest
// variable), whose reduced basis F4 computes degree by degree as under any
// graded order; then t = 1. The leading monomial of a homogeneous polynomial
// under that order keeps its place when t = 1, so the images form a Gröbner
// basis of the ideal under the order itself, and interreducing them gives its
// reduced basis. F4 straight under lex, by contrast, meets reducers of
// unbounded degree through the tails.
std::vector<f4::ModularPolynomial> throughHomogenization(const f4::ModularSystem& system,
                                                         const f4::RunHooks& hooks) {
    const unsigned n = system.variables;
    IntegerSystem integers{n, system.order, {}};
    for (const auto& polynomial : system.polynomials) {
        IntegerPolynomial element;
        element.exponents = polynomial.exponents;
        for (const std::uint32_t c : polynomial.coefficients)
            element.coefficients.emplace_back(static_cast<unsigned long>(c));
        integers.polynomials.push_back(std::move(element));
    }
    // Residues in 1 .. p-1: no leading coefficient vanishes, so the image is there.
    const auto homogeneous = reduceModulo(homogenize(integers), system.prime);
    f4::ModularSystem affine{n, system.order, system.prime, {}};
    for (const auto& element : f4::groebnerBasis(*homogeneous, hooks)) {
        // F4 puts the terms in the order's sequence again.
        f4::ModularPolynomial polynomial;
        polynomial.coefficients = element.coefficients;
        polynomial.exponents = withoutHomogenizingVariable(element.exponents, n);
        affine.polynomials.push_back(std::move(polynomial));
    }
    f4::RunHooks quiet;
    quiet.progress = hooks.progress;
    return f4::reduceGroebnerBasis(affine, quiet);
}

}  // namespace

std::vector<f4::ModularPolynomial> basisModulo(const f4::ModularSystem& system,
                                               const f4::RunHooks& hooks) {
    // Under a graded order F4 goes degree by degree and stays within the
    // degrees of the result; measured on the benchmark systems in grlex, it
    // is faster than the grevlex basis and a change of order, and smaller.
    if (system.order.isGraded()) {
        noteRoute(hooks, "direct");
        return f4::groebnerBasis(system, hooks);
    }
    // The grevlex basis modulo p decides the dimension exactly: finitely many
    // standard monomials under one order means under every order.
    f4::ModularSystem grevlex = system;  // F4 sorts the terms of its input
    grevlex.order = f4::MonomialOrder::grevlex;
    grevlex.polynomials = f4::groebnerBasis(grevlex, hooks);
    const unsigned n = system.variables;
    if (n == 0 || grevlex.polynomials.empty()) {
        // Without variables, or for the zero ideal, all orders share the basis.
        noteRoute(hooks, "direct");
        return std::move(grevlex.polynomials);
    }
    const std::vector<f4::Exponents> leading = f4::leadingMonomials(grevlex);
    if (const auto dimension = f4::countStandardMonomials(n, leading, changeOfOrderLimit)) {
        noteRoute(hooks, "grevlex, then change of order (FGLM)");
        if (hooks.statistics != nullptr)
            hooks.statistics->set("dimension of the quotient (D)",
                                  static_cast<std::int64_t>(*dimension));
        Progress& progress = hooks.progress != nullptr ? *hooks.progress : noProgress();
        f4::OrderChange change =
            f4::changeOrder(grevlex, system.order, changeOfOrderLimit, true, progress);
        return std::move(change.basis);
    }
    const std::string reason = f4::isZeroDimensional(n, leading)
                                   ? "the quotient is too large for a change of order"
                                   : "the ideal is not zero-dimensional";
    noteRoute(hooks, "homogenized, then dehomogenized and interreduced (" + reason + ")");
    return throughHomogenization(system, hooks);
}

}  // namespace groebner::modular
