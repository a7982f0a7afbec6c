#include "f4/fglm.h"

#include <flint/nmod_mat.h>
#include <flint/nmod_poly.h>
#include <flint/ulong_extras.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "algebra/cancellation.h"
#include "f4/fglm_staircase.h"

namespace groebner::f4 {

namespace {

// A monomial as a hashable key.
std::u32string keyOf(const std::uint32_t* m, unsigned variables) {
    return std::u32string(m, m + variables);
}

// Sums of products of residues below p < 2^31, kept below p^2 by one
// conditional subtraction per step (a product is below p^2, so a sum stays
// below 2 p^2 < 2^63) and reduced mod p only when read.
class Accumulator {
public:
    Accumulator(std::size_t size, std::uint32_t prime)
        : prime(prime), square(std::uint64_t{prime} * prime), sums(size, 0) {}

    void clear() { std::fill(sums.begin(), sums.end(), 0); }

    void add(std::size_t position, std::uint64_t value) {
        std::uint64_t sum = sums[position] + value;
        sums[position] = sum >= square ? sum - square : sum;
    }

    // sums += factor * values
    void addScaled(std::uint32_t factor, const std::uint32_t* values) {
        const std::uint64_t f = factor;
        for (std::size_t t = 0; t < sums.size(); ++t) {
            std::uint64_t sum = sums[t] + f * values[t];
            sums[t] = sum >= square ? sum - square : sum;
        }
    }

    std::uint32_t residue(std::size_t position) const {
        return static_cast<std::uint32_t>(sums[position] % prime);
    }

    void store(std::uint32_t* out) const {
        for (std::size_t t = 0; t < sums.size(); ++t)
            out[t] = residue(t);
    }

private:
    std::uint32_t prime;
    std::uint64_t square;
    std::vector<std::uint64_t> sums;
};

// Owners of FLINT objects, so that an exception (memory running out) frees
// them.
struct BerlekampMassey {
    explicit BerlekampMassey(std::uint32_t prime) { nmod_berlekamp_massey_init(state, prime); }
    ~BerlekampMassey() { nmod_berlekamp_massey_clear(state); }
    BerlekampMassey(const BerlekampMassey&) = delete;
    BerlekampMassey& operator=(const BerlekampMassey&) = delete;
    nmod_berlekamp_massey_t state;
};

struct Matrix {
    Matrix(std::size_t rows, std::size_t columns, std::uint32_t prime) {
        nmod_mat_init(value, static_cast<slong>(rows), static_cast<slong>(columns), prime);
    }
    ~Matrix() { nmod_mat_clear(value); }
    Matrix(const Matrix&) = delete;
    Matrix& operator=(const Matrix&) = delete;
    nmod_mat_t value;
};

std::uint32_t inverse(std::uint32_t a, std::uint32_t p) {
    return static_cast<std::uint32_t>(n_invmod(a, p));
}

std::uint32_t negate(std::uint32_t a, std::uint32_t p) { return a == 0 ? 0 : p - a; }

std::uint32_t multiply(std::uint32_t a, std::uint32_t b, std::uint32_t p) {
    return static_cast<std::uint32_t>(std::uint64_t{a} * b % p);
}

// The quotient ring R/I with the standard monomials as its basis (sorted
// ascending under the basis's order, so 1 is element 0), and the action of
// each variable on it. x_v times a standard monomial s is either standard, or
// a border monomial whose normal form is kept as a dense vector of D residues.
//
// Border normal forms are found in ascending order: a border monomial that is
// a leading monomial of the basis is its element's negated tail (standard
// monomials, the basis being reduced); any other border monomial b has a
// variable x_j with b/x_j not standard, and then b/x_j is itself a border
// monomial (b = x_v s with s standard forces x_j | s), so NF(b) = x_j NF(b/x_j)
// needs only standard monomials and border monomials below b.
class Quotient {
public:
    Quotient(const ModularSystem& basis, std::vector<std::uint32_t> unsortedStandard)
        : variables(basis.variables), prime(basis.prime), order(basis.order) {
        const unsigned n = variables;
        dimension = n == 0 ? 1 : unsortedStandard.size() / n;
        sortStandard(unsortedStandard);
        for (std::size_t s = 0; s < dimension; ++s)
            standardIndex.emplace(keyOf(standardMonomial(s), n), static_cast<std::uint32_t>(s));
        findBorder();
        computeBorderForms(basis);
    }

    std::size_t dimension = 0;

    const std::uint32_t* standardMonomial(std::size_t s) const {
        return standard.data() + s * variables;
    }

    // out = M_v in: the normal form of x_v times the element with coordinates in.
    void multiply(unsigned v, const std::uint32_t* in, std::uint32_t* out,
                  Accumulator& accumulator) const {
        accumulator.clear();
        for (std::size_t s = 0; s < dimension; ++s) {
            if (in[s] == 0)
                continue;
            const std::uint32_t code = successor[v * dimension + s];
            if (code & borderFlag)
                accumulator.addScaled(in[s], borderForm(code & ~borderFlag));
            else
                accumulator.add(code, in[s]);
        }
        accumulator.store(out);
    }

    // out = row M_v: for a linear form `row` on R/I, the form f -> row(x_v f).
    void multiplyRow(unsigned v, const std::uint32_t* row, std::uint32_t* out) const {
        for (std::size_t s = 0; s < dimension; ++s)
            out[s] = image(v, s, row);
    }

    // row(x_v s) for the standard monomial s.
    std::uint32_t image(unsigned v, std::size_t s, const std::uint32_t* row) const {
        const std::uint32_t code = successor[v * dimension + s];
        if (!(code & borderFlag))
            return row[code];
        const std::uint32_t* form = borderForm(code & ~borderFlag);
        const std::uint64_t square = std::uint64_t{prime} * prime;
        std::uint64_t sum = 0;
        for (std::size_t t = 0; t < dimension; ++t) {
            sum += std::uint64_t{row[t]} * form[t];
            if (sum >= square)
                sum -= square;
        }
        return static_cast<std::uint32_t>(sum % prime);
    }

private:
    static constexpr std::uint32_t borderFlag = 1u << 31;

    const std::uint32_t* borderForm(std::size_t k) const {
        return borderForms.data() + k * dimension;
    }

    void sortStandard(const std::vector<std::uint32_t>& unsorted) {
        std::vector<std::size_t> positions(dimension);
        std::iota(positions.begin(), positions.end(), 0);
        std::sort(positions.begin(), positions.end(), [&](std::size_t a, std::size_t b) {
            return order.compare(unsorted.data() + a * variables, unsorted.data() + b * variables,
                                 variables) < 0;
        });
        standard.reserve(unsorted.size());
        for (std::size_t s : positions)
            standard.insert(standard.end(), unsorted.begin() + s * variables,
                            unsorted.begin() + (s + 1) * variables);
    }

    // Every x_v s that is not standard, numbered ascending under the order.
    void findBorder() {
        const unsigned n = variables;
        std::unordered_map<std::u32string, std::uint32_t> found;
        successor.resize(std::size_t{n} * dimension);
        std::vector<std::uint32_t> product(n);
        for (unsigned v = 0; v < n; ++v)
            for (std::size_t s = 0; s < dimension; ++s) {
                std::copy_n(standardMonomial(s), n, product.begin());
                ++product[v];
                const std::u32string key = keyOf(product.data(), n);
                if (auto it = standardIndex.find(key); it != standardIndex.end()) {
                    successor[v * dimension + s] = it->second;
                    continue;
                }
                auto [it, added] =
                    found.emplace(key, static_cast<std::uint32_t>(border.size() / n));
                if (added)
                    border.insert(border.end(), product.begin(), product.end());
                successor[v * dimension + s] = it->second | borderFlag;
            }
        const std::size_t count = n == 0 ? 0 : border.size() / n;
        std::vector<std::uint32_t> rank(count);
        std::iota(rank.begin(), rank.end(), 0);
        std::sort(rank.begin(), rank.end(), [&](std::uint32_t a, std::uint32_t b) {
            return order.compare(border.data() + std::size_t{a} * n,
                                 border.data() + std::size_t{b} * n, n) < 0;
        });
        std::vector<std::uint32_t> position(count);
        std::vector<std::uint32_t> sorted;
        sorted.reserve(border.size());
        for (std::uint32_t k = 0; k < count; ++k) {
            position[rank[k]] = k;
            sorted.insert(sorted.end(), border.begin() + std::size_t{rank[k]} * n,
                          border.begin() + std::size_t{rank[k] + 1} * n);
        }
        border = std::move(sorted);
        for (std::uint32_t& code : successor)
            if (code & borderFlag)
                code = position[code & ~borderFlag] | borderFlag;
        for (std::uint32_t k = 0; k < count; ++k)
            borderIndex.emplace(keyOf(border.data() + std::size_t{k} * n, n), k);
    }

    void computeBorderForms(const ModularSystem& basis) {
        const unsigned n = variables;
        std::unordered_map<std::u32string, std::size_t> leading;
        for (std::size_t g = 0; g < basis.polynomials.size(); ++g)
            leading.emplace(keyOf(basis.polynomials[g].exponents.data(), n), g);
        const std::size_t count = n == 0 ? 0 : border.size() / n;
        borderForms.assign(count * dimension, 0);
        Accumulator accumulator(dimension, prime);
        std::vector<std::uint32_t> quotient(n);
        for (std::size_t k = 0; k < count; ++k) {
            const std::uint32_t* b = border.data() + k * n;
            std::uint32_t* form = borderForms.data() + k * dimension;
            if (auto it = leading.find(keyOf(b, n)); it != leading.end()) {
                negatedTail(basis.polynomials[it->second], form);
                continue;
            }
            bool done = false;
            for (unsigned j = 0; j < n && !done; ++j) {
                if (b[j] == 0)
                    continue;
                std::copy_n(b, n, quotient.begin());
                --quotient[j];
                auto below = borderIndex.find(keyOf(quotient.data(), n));
                if (below == borderIndex.end())
                    continue;  // b / x_j is standard
                multiply(j, borderForm(below->second), form, accumulator);
                done = true;
            }
            if (!done)
                throw std::invalid_argument(
                    "change of order: a minimal leading monomial lacks its basis element");
        }
    }

    // x^lead = -(tail) in R/I for a monic element lead + tail.
    void negatedTail(const ModularPolynomial& element, std::uint32_t* form) const {
        const unsigned n = variables;
        if (element.coefficients.front() != 1)
            throw std::invalid_argument("change of order: a basis element is not monic");
        for (std::size_t term = 1; term < element.termCount(); ++term) {
            auto it = standardIndex.find(keyOf(element.exponents.data() + term * n, n));
            if (it == standardIndex.end())
                throw std::invalid_argument(
                    "change of order: the basis is not reduced (a tail monomial is not "
                    "standard)");
            form[it->second] = negate(element.coefficients[term], prime);
        }
    }

    unsigned variables;
    std::uint32_t prime;
    MonomialOrder order;
    std::vector<std::uint32_t> standard;  // D monomials, flat
    std::unordered_map<std::u32string, std::uint32_t> standardIndex;
    std::vector<std::uint32_t> border;  // flat, ascending
    std::unordered_map<std::u32string, std::uint32_t> borderIndex;
    // successor[v * D + s]: the index of x_v s among the standard monomials,
    // or with borderFlag its index among the border monomials.
    std::vector<std::uint32_t> successor;
    std::vector<std::uint32_t> borderForms;  // one row of D residues per border monomial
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
        inverse(static_cast<std::uint32_t>(nmod_poly_get_coeff_ui(minimal, D)), prime);
    for (std::size_t k = 0; k <= D; ++k)
        h[k] = multiply(static_cast<std::uint32_t>(nmod_poly_get_coeff_ui(minimal, k)), scale,
                        prime);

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
            element(lead, [&](std::size_t k) { return negate(images[i][k], prime); }));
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
            reduced.addScaled(negate(a, prime), rows.data() + k * D);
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
            p.coefficients.push_back(negate(c, prime));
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
        const std::uint32_t scale = inverse(residual[pivot], prime);
        std::uint32_t* row = rows.data() + found * D;
        std::uint32_t* combinationRow = combinations.data() + found * D;
        for (std::size_t t = 0; t < D; ++t) {
            row[t] = multiply(residual[t], scale, prime);
            combinationRow[t] = multiply(negate(combination.residue(t), prime), scale, prime);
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
