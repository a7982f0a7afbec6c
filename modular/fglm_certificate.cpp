#include "modular/fglm_certificate.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

#include <flint/fmpq_poly.h>

#include "f4/fglm_staircase.h"
#include "modular/exact_reducer.h"
#include "modular/flint_number.h"
#include "modular/flint_ring.h"
#include "modular/monomial_order.h"
#include "modular/parallel.h"
#include "modular/rational_parametrization.h"

namespace groebner::modular {

namespace {

// Every element's terms strictly descending, so its first term is its leading
// monomial, and the elements strictly ascending by leading monomial.
bool sorted(const std::vector<IntegerPolynomial>& basis, unsigned variables,
            f4::MonomialOrder order) {
    const auto monomial = [variables](const IntegerPolynomial& p, std::size_t term) {
        return p.exponents.data() + term * variables;
    };
    for (std::size_t k = 0; k < basis.size(); ++k) {
        for (std::size_t term = 1; term < basis[k].termCount(); ++term)
            if (order.compare(monomial(basis[k], term - 1), monomial(basis[k], term), variables) <=
                0)
                return false;
        if (k > 0 &&
            order.compare(monomial(basis[k - 1], 0), monomial(basis[k], 0), variables) >= 0)
            return false;
    }
    return true;
}

bool pairwiseCoprime(const std::vector<f4::Exponents>& monomials, unsigned variables) {
    for (std::size_t i = 0; i < monomials.size(); ++i)
        for (std::size_t j = i + 1; j < monomials.size(); ++j)
            if (!coprime(monomials[i].data(), monomials[j].data(), variables))
                return false;
    return true;
}

// Whether every polynomial reduces to 0 by the divisors, on the threads; the
// degree bound of each (ExactReducer::reducesToZero) from `degreeOf`.
template <class DegreeOf>
bool reduceAllToZero(const FlintRing& ring, const std::vector<FlintPolynomial>& divisors,
                     const std::vector<std::uint64_t>& degrees,
                     const std::vector<FlintPolynomial>& polynomials, unsigned threads,
                     UnitCounter& done, DegreeOf degreeOf) {
    std::vector<std::unique_ptr<ExactReducer>> reducers(threads);
    return parallelFor(polynomials.size(), threads, [&](std::size_t index, unsigned worker) {
        if (!reducers[worker])
            reducers[worker] = std::make_unique<ExactReducer>(ring, divisors, degrees);
        const fmpz_mpoly_struct* polynomial = polynomials[index].get();
        const bool zero = reducers[worker]->reducesToZero(polynomial, degreeOf(polynomial));
        done.advance();
        return zero;
    });
}

// Univariate arithmetic for a candidate L of the form
//   c_k·x_k + (terms in the last variable y alone), one for every other
//   variable x_k, and f(y);
// then x_k ≡ g_k(y) modulo <L>, and a polynomial reduces to 0 by L exactly
// when substituting g_k for every x_k and taking the remainder by f leaves
// 0: that remainder is its normal form by L (no term of it is divisible by a
// leading monomial x_k or y^deg f), unique since L is a Gröbner basis. The
// products of the g_k modulo f are computed once for all the inputs.
//
// When L came from a parametrization P (x_k ≡ n_k / f' with f monic, f'
// invertible modulo f, and g_k = n_k·(f')^-1 mod f, as fromParametrization
// computes it), the same substitution runs on P's far smaller n_k: in
// A = Q[y]/(f), where f' is a unit, a polynomial p of degree d in the x_k is
//   p(g) = p(n / f') = f'^-d · sum_m c_m(y) n^m f'^(d-|m|),
// and it vanishes in A exactly when the sum does.
class ShapeArithmetic {
public:
    // Nothing when L does not have that form.
    static std::unique_ptr<ShapeArithmetic> of(const std::vector<IntegerPolynomial>& candidate,
                                               unsigned variables) {
        auto form = UnivariateForm::of(candidate, variables);
        if (!form)
            return nullptr;
        return std::unique_ptr<ShapeArithmetic>(new ShapeArithmetic(variables, std::move(form)));
    }
    // The n_k and f of a parametrization instead, with the denominator f'.
    static std::unique_ptr<ShapeArithmetic> ofParametrization(
        const std::vector<IntegerPolynomial>& parametrization, unsigned variables) {
        auto shape = of(parametrization, variables);
        if (!shape)
            return nullptr;
        shape->denominator_ = std::make_unique<RationalPolynomial>();
        fmpq_poly_make_monic(shape->form_->f.get(), shape->form_->f.get());
        fmpq_poly_derivative(shape->denominator_->get(), shape->form_->f.get());
        return shape;
    }

    // Computes the products that the inputs' terms need, those of one degree
    // at a time on the threads, each from one of the degree below.
    void prepare(const std::vector<IntegerPolynomial>& inputs, unsigned threads) {
        const unsigned last = variables_ - 1;
        std::vector<std::vector<std::vector<std::uint32_t>>> byDegree;
        for (const auto& polynomial : inputs)
            for (std::size_t k = 0; k < polynomial.termCount(); ++k) {
                const std::uint32_t* exponents = polynomial.exponents.data() + k * variables_;
                std::vector<std::uint32_t> monomial(exponents, exponents + last);
                for (;;) {  // the monomial and those it is computed from
                    if (!products_.emplace(monomial, std::make_unique<RationalPolynomial>())
                             .second)
                        break;
                    const std::size_t degree = totalDegree(monomial.data(), last);
                    if (byDegree.size() <= degree)
                        byDegree.resize(degree + 1);
                    byDegree[degree].push_back(monomial);
                    if (degree == 0)
                        break;
                    --*std::find_if(monomial.begin(), monomial.end(),
                                    [](std::uint32_t e) { return e != 0; });
                }
            }
        for (const auto& level : byDegree)
            parallelFor(level.size(), threads, [&](std::size_t index, unsigned) {
                const auto& monomial = level[index];
                fmpq_poly_struct* value = product(monomial);
                const auto first = std::find_if(monomial.begin(), monomial.end(),
                                                [](std::uint32_t e) { return e != 0; });
                if (first == monomial.end()) {
                    fmpq_poly_one(value);
                    return true;
                }
                std::vector<std::uint32_t> lower = monomial;
                --lower[first - monomial.begin()];
                fmpq_poly_mul(value, product(lower), form_->g[first - monomial.begin()].get());
                fmpq_poly_rem(value, value, form_->f.get());
                return true;
            });
        if (denominator_) {
            powers_.clear();
            powers_.push_back(std::make_unique<RationalPolynomial>());
            fmpq_poly_one(powers_.back()->get());
            for (std::size_t degree = 1; degree < byDegree.size(); ++degree) {
                powers_.push_back(std::make_unique<RationalPolynomial>());
                fmpq_poly_mul(powers_.back()->get(), powers_[degree - 1]->get(),
                              denominator_->get());
                fmpq_poly_rem(powers_.back()->get(), powers_.back()->get(), form_->f.get());
            }
        }
    }

    // After prepare() for a set of inputs holding this one; several threads
    // may call it at once.
    bool vanishes(const IntegerPolynomial& polynomial) {
        const unsigned last = variables_ - 1;
        // The terms by their degree in the x_k, each sum to be multiplied by
        // the denominator's power that brings it to the top degree.
        std::vector<std::unique_ptr<RationalPolynomial>> sums;
        RationalPolynomial term;
        Fmpz coefficient;
        for (std::size_t k = 0; k < polynomial.termCount(); ++k) {
            const std::uint32_t* exponents = polynomial.exponents.data() + k * variables_;
            const std::size_t degree = denominator_ ? totalDegree(exponents, last) : 0;
            if (sums.size() <= degree)
                sums.resize(degree + 1);
            if (!sums[degree])
                sums[degree] = std::make_unique<RationalPolynomial>();
            fmpq_poly_shift_left(term.get(), product({exponents, exponents + last}),
                                 exponents[last]);
            fmpz_set_mpz(coefficient.get(), polynomial.coefficients[k].get_mpz_t());
            fmpq_poly_scalar_mul_fmpz(term.get(), term.get(), coefficient.get());
            fmpq_poly_add(sums[degree]->get(), sums[degree]->get(), term.get());
        }
        RationalPolynomial total;
        for (std::size_t degree = 0; degree < sums.size(); ++degree) {
            if (!sums[degree])
                continue;
            const std::size_t missing = sums.size() - 1 - degree;
            if (missing > 0)
                fmpq_poly_mul(sums[degree]->get(), sums[degree]->get(), powers_[missing]->get());
            fmpq_poly_add(total.get(), total.get(), sums[degree]->get());
        }
        fmpq_poly_rem(total.get(), total.get(), form_->f.get());
        return fmpq_poly_is_zero(total.get());
    }

private:
    ShapeArithmetic(unsigned variables, std::unique_ptr<UnivariateForm> form)
        : variables_(variables), form_(std::move(form)) {}

    // The product of g_k^(m_k) over the other variables, modulo f: its
    // place, made by prepare().
    fmpq_poly_struct* product(const std::vector<std::uint32_t>& monomial) const {
        return products_.at(monomial)->get();
    }

    unsigned variables_;
    std::unique_ptr<UnivariateForm> form_;  // f and the g_k (or the n_k)
    std::unique_ptr<RationalPolynomial> denominator_;  // f', for a parametrization
    std::vector<std::unique_ptr<RationalPolynomial>> powers_;  // of f', modulo f
    std::map<std::vector<std::uint32_t>, std::unique_ptr<RationalPolynomial>> products_;
};

// Whether a shape candidate L (x_k ≡ g_k) is the basis that the
// parametrization P (x_k ≡ n_k / f', f monic) stands for, both of the same f:
// g_k·f' ≡ n_k modulo f for every variable but the last, which makes
// g_k = n_k·(f')^-1 mod f, as fromParametrization computes it.
bool standsFor(const std::vector<IntegerPolynomial>& parametrization,
               const std::vector<IntegerPolynomial>& candidate, unsigned variables) {
    const auto numerators = UnivariateForm::of(parametrization, variables);
    const auto basis = UnivariateForm::of(candidate, variables);
    if (!numerators || !basis)
        return false;
    RationalPolynomial f, derivative, product, numerator;
    fmpq_poly_make_monic(f.get(), numerators->f.get());
    fmpq_poly_derivative(derivative.get(), f.get());
    for (unsigned k = 0; k + 1 < variables; ++k) {
        fmpq_poly_mul(product.get(), basis->g[k].get(), derivative.get());
        fmpq_poly_rem(product.get(), product.get(), f.get());
        fmpq_poly_rem(numerator.get(), numerators->g[k].get(), f.get());
        if (!fmpq_poly_equal(product.get(), numerator.get()))
            return false;
    }
    return true;
}

}  // namespace

// Why the checks suffice. Let I be the ideal, B its proven reduced grevlex
// basis, D = dim Q[x]/I the number of standard monomials of LM(B), and L the
// candidate under the target order.
// (a) Every element of L reduces to 0 by B, so L ⊆ I, and LM(l) lies in the
//     leading-monomial ideal LT(I) (target order) for every l in L: the
//     monomial ideal M = <LM(L)> is contained in LT(I).
// (b) M leaves exactly D standard monomials. LT(I) leaves dim Q[x]/I = D of
//     them too (under any order, the standard monomials of LT(I) are a basis
//     of the quotient), and every monomial outside LT(I) is outside M. Both
//     sets have D elements, so they are equal, and so are the monomial ideals:
//     M = LT(I).
// Then L ⊆ I and LM(L) generates LT(I): L is a Gröbner basis of I, and
// <L> = I. Every S-polynomial of L therefore reduces to 0 by L; reducing them
// would prove nothing that (a) and (b) have not. (c) L is moreover reduced
// (no term of an element is divisible by another element's leading monomial,
// nor a tail term by its own), its elements are distinct by their leading
// monomials, so L is the unique reduced basis up to the positive primitive
// scaling of its elements.
CertificateReport certifyChangeOfOrder(const std::vector<IntegerPolynomial>& grevlexBasis,
                                       const std::vector<IntegerPolynomial>& inputs,
                                       std::size_t dimension,
                                       const std::vector<IntegerPolynomial>& candidate,
                                       unsigned variables, f4::MonomialOrder target,
                                       unsigned threads, Progress& progress,
                                       const WorkState& state,
                                       const std::vector<IntegerPolynomial>* parametrization) {
    CertificateReport report;
    std::vector<f4::Exponents> leading;
    for (const auto& element : candidate) {
        if (element.isZero()) {
            report.refusal = "a candidate element is zero";
            return report;
        }
        leading.emplace_back(element.exponents.begin(), element.exponents.begin() + variables);
    }
    if (!sorted(candidate, variables, target) || !isReduced(candidate, variables)) {
        report.refusal = "the candidate is not reduced";
        return report;
    }
    if (f4::countStandardMonomials(variables, leading, dimension) != dimension) {  // (b)
        report.refusal = "the candidate's leading monomials leave other than D standard monomials";
        return report;
    }
    threads = std::max(1u, threads);
    if (pairwiseCoprime(leading, variables)) {
        // (a') L's leading monomials pairwise coprime (shape position above
        // all): every S-polynomial of L reduces to 0 by Buchberger's first
        // criterion, so L is a Gröbner basis of the ideal J = <L>, and by (b)
        // dim Q[x]/J = D. If every input polynomial reduces to 0 by L, then
        // I ⊆ J, and Q[x]/I → Q[x]/J is onto between spaces of the same
        // finite dimension D (B proven gives dim Q[x]/I = D): it is one to
        // one, so I = J. This replaces (a): reducing the few small inputs by
        // L costs far less than reducing L's large elements by B.
        // A parametrization stands for L through exact arithmetic over Q
        // (g_k = n_k·(f')^-1 mod f): checking the inputs on it checks them
        // on L, and L is what this proves, once L is shown to be the basis
        // it stands for. Both hold the same f, in the first place (the least
        // leading monomial).
        const bool parametrized = parametrization && !parametrization->empty() &&
                                  parametrization->front().exponents ==
                                      candidate.front().exponents &&
                                  parametrization->front().coefficients ==
                                      candidate.front().coefficients &&
                                  standsFor(*parametrization, candidate, variables);
        if (parametrization && !parametrized) {
            report.refusal = "the candidate does not come from the parametrization";
            return report;
        }
        auto shape = parametrized ? ShapeArithmetic::ofParametrization(*parametrization, variables)
                                  : ShapeArithmetic::of(candidate, variables);
        if (shape) {
            shape->prepare(inputs, threads);
            report.proven = parallelFor(inputs.size(), threads, [&](std::size_t index, unsigned) {
                return inputs[index].isZero() || shape->vanishes(inputs[index]);
            });
            if (!report.proven)
                report.refusal = "an input polynomial does not reduce to 0 by the candidate";
            return report;
        }
        const FlintRing ring(variables, target);
        std::vector<FlintPolynomial> basis, polynomials;
        for (std::size_t k = 0; k < candidate.size(); ++k) {
            basis.emplace_back(ring, candidate[k]);
            if (ring.leadingMonomial(basis.back().get()) != leading[k]) {
                report.refusal = "the exact ring orders the candidate's terms otherwise";
                return report;
            }
        }
        for (const auto& polynomial : inputs)
            if (!polynomial.isZero())
                polynomials.emplace_back(ring, polynomial);
        // The target order need not be graded: every element may divide.
        const std::vector<std::uint64_t> degrees(basis.size(), 0);
        UnitCounter inputsDone(progress, state, "inputs reduced", polynomials.size());
        report.proven = reduceAllToZero(ring, basis, degrees, polynomials, threads, inputsDone,
                                        [](const fmpz_mpoly_struct*) { return std::uint64_t{0}; });
        if (!report.proven)
            report.refusal = "an input polynomial does not reduce to 0 by the candidate";
        return report;
    }
    // (a), in B's ring: the reductions run under grevlex whatever the target.
    const FlintRing ring(variables, f4::MonomialOrder::grevlex);
    std::vector<FlintPolynomial> divisors;
    std::vector<std::uint64_t> degrees;
    for (const auto& element : grevlexBasis) {
        divisors.emplace_back(ring, element);
        degrees.push_back(totalDegree(element.exponents.data(), variables));
    }
    std::vector<FlintPolynomial> elements;
    for (const auto& element : candidate)
        elements.emplace_back(ring, element);
    UnitCounter elementsDone(progress, state, "elements reduced", elements.size());
    // Under grevlex no reduction step raises the degree of the element.
    report.proven = reduceAllToZero(ring, divisors, degrees, elements, threads, elementsDone,
                                    [&ring](const fmpz_mpoly_struct* element) {
                                        return static_cast<std::uint64_t>(
                                            fmpz_mpoly_total_degree_si(element, ring.context()));
                                    });
    if (!report.proven)
        report.refusal = "a candidate element does not reduce to 0 by the grevlex basis";
    return report;
}

}  // namespace groebner::modular
