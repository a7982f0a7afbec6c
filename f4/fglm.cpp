#include "f4/fglm.h"

#include <flint/nmod_mat.h>
#include <flint/nmod_poly.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>

#include "algebra/cancellation.h"
#include "f4/berlekamp_massey.h"
#include "f4/fglm_staircase.h"
#include "f4/prime_field.h"
#include "f4/quotient_ring.h"

namespace groebner::f4 {

namespace {

// The owner of a FLINT matrix, so that an exception (memory running out)
// frees it.
struct Matrix {
    Matrix(std::size_t rows, std::size_t columns, std::uint32_t prime) {
        nmod_mat_init(value, static_cast<slong>(rows), static_cast<slong>(columns), prime);
    }
    ~Matrix() { nmod_mat_clear(value); }
    Matrix(const Matrix&) = delete;
    Matrix& operator=(const Matrix&) = delete;
    nmod_mat_t value;
};


// Shape position: the lex basis is x_i - g_i(t) (i < n-1) and h(t), t the last
// variable, exactly when 1, t, ..., t^(D-1) are independent in R/I, that is
// when t's minimal polynomial h has degree D. For a random linear form r the
// sequence a_j = r(t^j) has a minimal polynomial dividing h; when
// Berlekamp–Massey on 2D terms finds one of degree D it is h, and the D×D
// Hankel matrix (a_{j+k}) is invertible. Writing x_i = sum_k c_k t^k in R/I
// gives r(t^j x_i) = sum_k c_k a_{j+k}, a Hankel system for the c_k.
// std::nullopt when the degree falls short (not in shape position, or an
// unlucky form): the general walk then decides.
std::optional<std::vector<ModularPolynomial>> shapeBasis(const Quotient& ring,
                                                         unsigned variables,
                                                         std::uint32_t prime,
                                                         Progress& progress) {
    const std::size_t D = ring.dimension;
    WorkState state;
    state.phase = "change of order";
    state.units = "sequence terms";
    state.unitsTotal = 2 * D;
    const unsigned last = variables - 1;
    std::mt19937_64 random(0x66676c6du ^ prime);
    std::vector<std::uint32_t> powers(D * D);  // row j: the form f -> r(t^j f)
    for (std::size_t s = 0; s < D; ++s)
        powers[s] = static_cast<std::uint32_t>(1 + random() % (prime - 1));
    std::vector<mp_limb_t> sequence(2 * D);
    std::vector<std::uint32_t> row(powers.begin(), powers.begin() + D), next(D);
    for (std::size_t j = 0; j < 2 * D; ++j) {
        sequence[j] = row[0];  // r(t^j · 1)
        state.unitsDone = j + 1;
        progress.milestone(state);  // after a product in R/I, far dearer than the clock
        if (j + 1 == 2 * D)
            break;
        ring.multiplyRow(last, row.data(), next.data());
        row.swap(next);
        if (j + 1 < D)
            std::copy(row.begin(), row.end(), powers.begin() + (j + 1) * D);
    }

    BerlekampMassey massey(prime);
    nmod_berlekamp_massey_add_points(massey.state, sequence.data(), static_cast<slong>(2 * D));
    nmod_berlekamp_massey_reduce(massey.state);
    const nmod_poly_struct* minimal = nmod_berlekamp_massey_V_poly(massey.state);
    if (nmod_poly_degree(minimal) != static_cast<slong>(D))
        return std::nullopt;
    std::vector<std::uint32_t> h(D + 1);
    const std::uint32_t scale =
        inverseModulo(static_cast<std::uint32_t>(nmod_poly_get_coeff_ui(minimal, D)), prime);
    for (std::size_t k = 0; k <= D; ++k)
        h[k] = productModulo(static_cast<std::uint32_t>(nmod_poly_get_coeff_ui(minimal, k)),
                             scale, prime);

    std::vector<std::vector<std::uint32_t>> images(last);  // coefficients c_k of x_i
    if (last > 0) {
        Matrix hankel(D, D, prime), rhs(D, last, prime), solution(D, last, prime);
        for (std::size_t j = 0; j < D; ++j) {
            for (std::size_t k = 0; k < D; ++k)
                nmod_mat_entry(hankel.value, j, k) = sequence[j + k];
            for (unsigned i = 0; i < last; ++i)  // r(t^j x_i)
                nmod_mat_entry(rhs.value, j, i) = ring.image(i, 0, powers.data() + j * D);
        }
        if (nmod_mat_solve(solution.value, hankel.value, rhs.value) == 0)
            return std::nullopt;
        for (unsigned i = 0; i < last; ++i) {
            images[i].resize(D);
            for (std::size_t k = 0; k < D; ++k)
                images[i][k] = static_cast<std::uint32_t>(nmod_mat_entry(solution.value, k, i));
        }
    }

    // lead + sum_k coefficient(k) t^k for k = D-1 .. 0, zero terms left out.
    const auto element = [&](const Exponents& lead, auto coefficient) {
        ModularPolynomial p;
        p.exponents = lead;
        p.coefficients.push_back(1);
        for (std::size_t k = D; k-- > 0;) {
            const std::uint32_t c = coefficient(k);
            if (c == 0)
                continue;
            p.exponents.resize(p.exponents.size() + variables, 0);
            p.exponents.back() = static_cast<std::uint32_t>(k);
            p.coefficients.push_back(c);
        }
        return p;
    };
    std::vector<ModularPolynomial> result;
    Exponents lead(variables, 0);
    lead[last] = static_cast<std::uint32_t>(D);
    result.push_back(element(lead, [&](std::size_t k) { return h[k]; }));
    for (unsigned i = last; i-- > 0;) {
        std::fill(lead.begin(), lead.end(), 0);
        lead[i] = 1;
        result.push_back(
            element(lead, [&](std::size_t k) { return negateModulo(images[i][k], prime); }));
    }
    return result;
}

// The general FGLM walk: the monomials of the target order are visited in
// ascending order, each as x_j times a monomial already found standard, and
// its normal form is reduced against those of the standard ones found so far.
// A dependency m = sum c_e e gives the basis element m - sum c_e e; otherwise
// m is standard in the target order and its multiples become candidates.
// Multiples of a leading monomial found are skipped: the elements found are
// exactly the minimal leading monomials with their reduced tails.
class TargetWalk {
public:
    TargetWalk(const Quotient& ring, unsigned variables, std::uint32_t prime, MonomialOrder target,
               Progress& progress)
        : ring(ring), variables(variables), prime(prime), target(target), D(ring.dimension),
          progress(progress),
          candidates(Less{target, variables}), forms(D * D), rows(D * D), combinations(D * D),
          reduced(D, prime), combination(D, prime), normal(D), residual(D) {}

    std::vector<ModularPolynomial> run() {
        candidates.emplace(Exponents(variables, 0), Parent{none, 0});
        while (!candidates.empty()) {
            checkCancelled();
            auto first = candidates.begin();
            Exponents monomial = first->first;
            const Parent parent = first->second;
            candidates.erase(first);
            if (isMultipleOfLeading(monomial))
                continue;
            normalForm(parent);
            reduce();
            if (pivot == none)
                addElement(monomial);
            else
                addStandard(monomial);
        }
        return std::move(result);
    }

private:
    static constexpr std::size_t none = SIZE_MAX;

    struct Parent {
        std::size_t standard;  // index among the target's standard monomials
        unsigned variable;
    };
    struct Less {
        MonomialOrder order;
        unsigned variables;
        bool operator()(const Exponents& a, const Exponents& b) const {
            return order.compare(a.data(), b.data(), variables) < 0;
        }
    };

    bool isMultipleOfLeading(const Exponents& m) const {
        return std::any_of(leading.begin(), leading.end(), [&](const Exponents& l) {
            for (unsigned v = 0; v < variables; ++v)
                if (l[v] > m[v])
                    return false;
            return true;
        });
    }

    void normalForm(const Parent& parent) {
        if (parent.standard == none) {
            std::fill(normal.begin(), normal.end(), 0);
            normal[0] = 1;  // the monomial 1
        } else {
            ring.multiply(parent.variable, forms.data() + parent.standard * D, normal.data(),
                          reduced);
        }
    }

    // Reduces `normal` into `residual` against the echelon rows, in the order they came (row k
    // vanishes at the pivots of earlier rows, so earlier pivots stay zero),
    // collecting in `combination` the standard monomials' coefficients.
    void reduce() {
        reduced.clear();
        combination.clear();
        for (std::size_t t = 0; t < D; ++t)
            reduced.add(t, normal[t]);
        for (std::size_t k = 0; k < pivots.size(); ++k) {
            const std::uint32_t a = reduced.residue(pivots[k]);
            if (a == 0)
                continue;
            reduced.addScaled(negateModulo(a, prime), rows.data() + k * D);
            combination.addScaled(a, combinations.data() + k * D);
        }
        reduced.store(residual.data());
        pivot = none;
        for (std::size_t t = 0; t < D && pivot == none; ++t)
            if (residual[t] != 0)
                pivot = t;
    }

    // NF(m) = sum_k a_k row_k and row_k = sum_e comb_k[e] NF(e): m minus
    // sum_e combination[e] e lies in the ideal.
    void addElement(const Exponents& monomial) {
        ModularPolynomial p;
        p.exponents = monomial;
        p.coefficients.push_back(1);
        for (std::size_t e = found; e-- > 0;) {  // found in ascending order
            const std::uint32_t c = combination.residue(e);
            if (c == 0)
                continue;
            p.exponents.insert(p.exponents.end(), standard.begin() + e * variables,
                               standard.begin() + (e + 1) * variables);
            p.coefficients.push_back(negateModulo(c, prime));
        }
        result.push_back(std::move(p));
        leading.push_back(monomial);
    }

    // m is standard in the target order: its normal form joins the echelon
    // as (NF(m) - sum_e combination[e] NF(e)) / pivot entry, and its multiples
    // become candidates.
    void addStandard(const Exponents& monomial) {
        if (found == D)
            throw std::logic_error("change of order: more standard monomials than D");
        std::copy(normal.begin(), normal.end(), forms.begin() + found * D);
        const std::uint32_t scale = inverseModulo(residual[pivot], prime);
        std::uint32_t* row = rows.data() + found * D;
        std::uint32_t* combinationRow = combinations.data() + found * D;
        for (std::size_t t = 0; t < D; ++t) {
            row[t] = productModulo(residual[t], scale, prime);
            combinationRow[t] =
                productModulo(negateModulo(combination.residue(t), prime), scale, prime);
        }
        combinationRow[found] = scale;
        pivots.push_back(pivot);
        WorkState state;
        state.phase = "change of order";
        state.units = "standard monomials";
        state.unitsDone = found + 1;
        state.unitsTotal = D;
        state.basisSize = result.size();
        progress.milestone(state);  // after a reduction against up to D rows
        standard.insert(standard.end(), monomial.begin(), monomial.end());
        for (unsigned v = 0; v < variables; ++v) {
            Exponents multiple = monomial;
            ++multiple[v];
            if (!isMultipleOfLeading(multiple))
                candidates.emplace(std::move(multiple), Parent{found, v});
        }
        ++found;
    }

    const Quotient& ring;
    unsigned variables;
    std::uint32_t prime;
    MonomialOrder target;
    std::size_t D;
    Progress& progress;
    std::map<Exponents, Parent, Less> candidates;
    std::vector<std::uint32_t> standard;  // the target's standard monomials found, flat
    std::size_t found = 0;
    std::vector<std::uint32_t> forms;         // NF of each, one row of D
    std::vector<std::uint32_t> rows;          // the echelon rows
    std::vector<std::uint32_t> combinations;  // each row in terms of the standard ones
    std::vector<std::size_t> pivots;
    Accumulator reduced;
    Accumulator combination;
    std::vector<std::uint32_t> normal;    // NF of the current candidate
    std::vector<std::uint32_t> residual;  // ... reduced by the echelon
    std::size_t pivot = none;
    std::vector<Exponents> leading;
    std::vector<ModularPolynomial> result;
};

}  // namespace

OrderChange changeOrder(const ModularSystem& basis, MonomialOrder target,
                        std::size_t dimensionLimit, bool tryShapePosition,
                        Progress& progress) {
    OrderChange change;
    const unsigned n = basis.variables;
    const std::vector<Exponents> leading = leadingMonomials(basis);
    if (!isZeroDimensional(n, leading)) {
        change.outcome = OrderChangeOutcome::positiveDimensional;
        return change;
    }
    auto standard = standardMonomials(n, leading, dimensionLimit);
    if (!standard) {
        change.outcome = OrderChangeOutcome::tooLarge;
        return change;
    }
    if (standard->empty()) {  // the ideal is the whole ring: the basis is 1
        ModularPolynomial one;
        one.exponents.assign(n, 0);
        one.coefficients.push_back(1);
        change.basis.push_back(std::move(one));
        return change;
    }
    const Quotient ring(basis, std::move(*standard));
    change.dimension = ring.dimension;
    if (target == MonomialOrder::lex && n > 0 && tryShapePosition) {
        if (auto shape = shapeBasis(ring, n, basis.prime, progress)) {
            change.shapePosition = true;
            change.basis = std::move(*shape);
            return change;
        }
    }
    change.basis = TargetWalk(ring, n, basis.prime, target, progress).run();
    return change;
}

}  // namespace groebner::f4
