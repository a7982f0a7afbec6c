#include "modular/univariate_representation.h"

#include <flint/fmpz_poly.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <random>

#include "algebra/cancellation.h"
#include "f4/berlekamp_massey.h"
#include "f4/fglm_staircase.h"
#include "modular/flint_number.h"
#include "modular/parallel.h"
#include "modular/prime_runner.h"
#include "modular/rational_lift.h"
#include "modular/rational_parametrization.h"

namespace groebner::modular {

namespace {

constexpr int formsTried = 6;
constexpr std::size_t maxPrimes = 4096;
constexpr int maxRefusals = 3;
// The form of powers of two is tried up to this many variables.
constexpr unsigned maxPowerFormVariables = 16;

std::uint32_t residue(long c, std::uint32_t prime) {
    const long r = c % static_cast<long>(prime);
    return static_cast<std::uint32_t>(r < 0 ? r + static_cast<long>(prime) : r);
}

std::vector<std::uint32_t> residues(const std::vector<long>& form, std::uint32_t prime) {
    std::vector<std::uint32_t> result;
    for (const long c : form)
        result.push_back(residue(c, prime));
    return result;
}

// The single variable the form is, with coefficient 1; -1 otherwise.
int singleVariable(const std::vector<std::uint32_t>& form) {
    int found = -1;
    for (std::size_t v = 0; v < form.size(); ++v) {
        if (form[v] == 0)
            continue;
        if (form[v] != 1 || found >= 0)
            return -1;
        found = static_cast<int>(v);
    }
    return found;
}

// N_f for the sequence b_j = r(f t^j), j < D: the polynomial part of
// q(Z) sum_j b_j Z^(-j-1), whose coefficient of Z^k is
// sum_j q_(k+j+1) b_j, that is coefficient k + D of q times the reversal
// sum_j b_j Z^(D-1-j).
void numeratorOf(nmod_poly_struct* out, const nmod_poly_struct* q, const std::vector<mp_limb_t>& b,
                 std::size_t D, std::uint32_t prime) {
    ModularUnivariate reversed(prime);
    for (std::size_t j = 0; j < D; ++j)
        nmod_poly_set_coeff_ui(reversed.get(), static_cast<slong>(D - 1 - j), b[j]);
    nmod_poly_mul(out, q, reversed.get());
    nmod_poly_shift_right(out, out, static_cast<slong>(D));
}

// The leading monomial (x_leadVariable^leadPower, coefficient 1), then the
// terms of `tail` of degree below `below` in t (residues, negated when
// `negated`), descending, in variables + 1 variables with t the last one.
f4::ModularPolynomial encoded(unsigned variables, unsigned leadVariable, std::uint32_t leadPower,
                              const nmod_poly_struct* tail, slong below, bool negated,
                              std::uint32_t prime) {
    const unsigned n = variables + 1;
    f4::ModularPolynomial p;
    p.exponents.assign(n, 0);
    p.exponents[leadVariable] = leadPower;
    p.coefficients.push_back(1);
    for (slong k = std::min(nmod_poly_degree(tail), below - 1); k >= 0; --k) {
        const ulong c = nmod_poly_get_coeff_ui(tail, k);
        if (c == 0)
            continue;
        p.exponents.insert(p.exponents.end(), n, 0);
        p.exponents.back() = static_cast<std::uint32_t>(k);
        p.coefficients.push_back(static_cast<std::uint32_t>(negated ? prime - c : c));
    }
    return p;
}

// The form chosen modulo the first prime, which the runner computes alone,
// for every other prime; `failed` when no form tried had degree D there.
struct ChosenForm {
    std::vector<long> form;
    int index = -1;
    std::size_t lastDegree = 0;
    std::atomic<bool> failed{false};
    // Summed over the threads: the quotients' multiplication (the border
    // forms), and the Krylov sequences with their minimal polynomials and
    // numerators.
    std::atomic<double> matrixSeconds{0};
    std::atomic<double> minimalPolynomialSeconds{0};
};

PrimeBasis representationPerPrime(std::shared_ptr<ChosenForm> chosen, std::size_t dimension) {
    return [chosen, dimension](const f4::ModularSystem& image) {
        const unsigned n = image.variables;
        auto start = std::chrono::steady_clock::now();
        const auto quotient = quotientOf(image, dimension);
        chosen->matrixSeconds += secondsSince(start);
        if (!quotient)
            return std::vector<f4::ModularPolynomial>{};  // an unlucky prime
        const f4::Quotient& ring = *quotient;
        start = std::chrono::steady_clock::now();
        struct Timed {
            std::atomic<double>& seconds;
            std::chrono::steady_clock::time_point start;
            ~Timed() { seconds += secondsSince(start); }
        } timed{chosen->minimalPolynomialSeconds, start};
        if (chosen->index >= 0)
            return modularRepresentation(ring, n, residues(chosen->form, image.prime),
                                         image.prime);
        for (int k = 0; k < formsTried; ++k) {
            const std::vector<long> form = trialForm(n, k);
            std::size_t degree = 0;
            bool multipleRoot = false;
            auto list = modularRepresentation(ring, n, residues(form, image.prime), image.prime,
                                              &degree, &multipleRoot);
            chosen->lastDegree = degree;
            if (!list.empty()) {
                chosen->form = form;
                chosen->index = k;
                return list;
            }
            if (multipleRoot)
                break;
        }
        chosen->failed = true;
        return std::vector<f4::ModularPolynomial>{};
    };
}

// The representation a lifted list stands for (see modularRepresentation),
// or nothing when it has not that form.
std::optional<RationalUnivariateRepresentation> representationOf(
    const std::vector<IntegerPolynomial>& lifted, unsigned variables, const std::vector<long>& form) {
    const auto parsed = UnivariateForm::of(lifted, variables + 1);
    if (!parsed || fmpq_poly_degree(parsed->f.get()) < 1)
        return std::nullopt;
    RationalUnivariateRepresentation result;
    result.form = form;
    Fmpz c, lead, content;
    fmpz_poly_t q;
    fmpz_poly_init(q);
    fmpq_poly_get_numerator(q, parsed->f.get());
    fmpz_poly_primitive_part(q, q);
    if (fmpz_sgn(fmpz_poly_lead(q)) < 0)
        fmpz_poly_neg(q, q);
    fmpz_set(lead.get(), fmpz_poly_lead(q));
    for (slong k = 0; k <= fmpz_poly_degree(q); ++k) {
        fmpz_poly_get_coeff_fmpz(c.get(), q, k);
        result.eliminant.emplace_back();
        fmpz_get_mpz(result.eliminant.back().get_mpz_t(), c.get());
    }
    fmpz_poly_clear(q);
    // v = N / d over the monic q; q' = Q' / lead(Q): x = lead N / (d Q').
    for (unsigned v = 0; v < variables; ++v) {
        const fmpq_poly_struct* g = parsed->g[v].get();
        fmpz_poly_t numerator;
        fmpz_poly_init(numerator);
        fmpq_poly_get_numerator(numerator, g);
        fmpz_poly_scalar_mul_fmpz(numerator, numerator, lead.get());
        Fmpz denominator;
        fmpz_set(denominator.get(), fmpq_poly_denref(g));
        fmpz_poly_content(content.get(), numerator);
        fmpz_gcd(content.get(), content.get(), denominator.get());
        if (!fmpz_is_zero(content.get()) && !fmpz_is_one(content.get())) {
            fmpz_poly_scalar_divexact_fmpz(numerator, numerator, content.get());
            fmpz_divexact(denominator.get(), denominator.get(), content.get());
        }
        std::vector<mpz_class> coefficients;
        for (slong k = 0; k <= fmpz_poly_degree(numerator); ++k) {
            fmpz_poly_get_coeff_fmpz(c.get(), numerator, k);
            coefficients.emplace_back();
            fmpz_get_mpz(coefficients.back().get_mpz_t(), c.get());
        }
        fmpz_poly_clear(numerator);
        result.numerators.push_back(std::move(coefficients));
        result.denominators.emplace_back();
        fmpz_get_mpz(result.denominators.back().get_mpz_t(), denominator.get());
    }
    return result;
}

void note(const ModularRun& run, const std::string& name, std::string words) {
    if (run.statistics)
        run.statistics->text(name, std::move(words));
}

// An integer polynomial in t, owned.
class IntegerUnivariate {
public:
    IntegerUnivariate() { fmpz_poly_init(value_); }
    IntegerUnivariate(IntegerUnivariate&& other) noexcept : IntegerUnivariate() {
        fmpz_poly_swap(value_, other.value_);
    }
    IntegerUnivariate& operator=(IntegerUnivariate&& other) noexcept {
        fmpz_poly_swap(value_, other.value_);
        return *this;
    }
    ~IntegerUnivariate() { fmpz_poly_clear(value_); }
    fmpz_poly_struct* get() { return value_; }
    const fmpz_poly_struct* get() const { return value_; }

private:
    fmpz_poly_t value_;
};

IntegerUnivariate integerUnivariate(const std::vector<mpz_class>& coefficients) {
    IntegerUnivariate result;
    Fmpz c;
    for (std::size_t k = 0; k < coefficients.size(); ++k) {
        fmpz_set_mpz(c.get(), coefficients[k].get_mpz_t());
        fmpz_poly_set_coeff_fmpz(result.get(), static_cast<slong>(k), c.get());
    }
    return result;
}

// Integer polynomials multiplied exactly: a sum is a multiple of the
// primitive q exactly when it is over Q (Gauss's lemma), which one exact
// division decides. Fast while the products' degrees stay moderate.
class ExactProducts {
public:
    using Poly = IntegerUnivariate;

    explicit ExactProducts(const IntegerUnivariate& q) : q_(&q) {}
    void convert(Poly& out, const IntegerUnivariate& p) const { fmpz_poly_set(out.get(), p.get()); }
    void one(Poly& out) const { fmpz_poly_one(out.get()); }
    void multiply(Poly& out, const Poly& a, const Poly& b) const {
        fmpz_poly_mul(out.get(), a.get(), b.get());
    }
    void addScaled(Poly& sum, const Poly& p, const fmpz* c) const {
        fmpz_poly_scalar_addmul_fmpz(sum.get(), p.get(), c);
    }
    bool vanishes(const Poly& sum) {
        return fmpz_poly_is_zero(sum.get()) ||
               fmpz_poly_divides(quotient_.get(), sum.get(), q_->get());
    }

private:
    const IntegerUnivariate* q_;
    IntegerUnivariate quotient_;
};

// Rational polynomials reduced modulo the monic q after every product: for
// inputs of high degree, whose exact products would be huge.
class ReducedProducts {
public:
    using Poly = RationalPolynomial;

    explicit ReducedProducts(const IntegerUnivariate& q) {
        fmpq_poly_set_fmpz_poly(q_.get(), q.get());
        fmpq_poly_make_monic(q_.get(), q_.get());
    }
    void convert(Poly& out, const IntegerUnivariate& p) const {
        fmpq_poly_set_fmpz_poly(out.get(), p.get());
        fmpq_poly_rem(out.get(), out.get(), q_.get());
    }
    void one(Poly& out) const { fmpq_poly_one(out.get()); }
    void multiply(Poly& out, const Poly& a, const Poly& b) const {
        fmpq_poly_mul(out.get(), a.get(), b.get());
        fmpq_poly_rem(out.get(), out.get(), q_.get());
    }
    void addScaled(Poly& sum, const Poly& p, const fmpz* c) const {
        RationalPolynomial term;
        fmpq_poly_scalar_mul_fmpz(term.get(), p.get(), c);
        fmpq_poly_add(sum.get(), sum.get(), term.get());
    }
    bool vanishes(const Poly& sum) const { return fmpq_poly_is_zero(sum.get()); }

private:
    RationalPolynomial q_;
};

// Powers of one polynomial, by squaring, each kept once made.
template <class Arithmetic>
class Powers {
public:
    using Poly = typename Arithmetic::Poly;

    Powers(const Arithmetic& arithmetic, const IntegerUnivariate& base)
        : arithmetic_(&arithmetic) {
        arithmetic.convert(*slot(1), base);
        arithmetic.one(*slot(0));
    }
    const Poly& operator[](std::uint32_t k) {
        if (const auto known = powers_.find(k); known != powers_.end())
            return *known->second;
        const Poly& half = (*this)[k / 2];
        auto result = std::make_unique<Poly>();
        arithmetic_->multiply(*result, half, half);
        if (k % 2 == 1) {
            Poly odd;
            arithmetic_->multiply(odd, *result, (*this)[1]);
            std::swap(*result->get(), *odd.get());
        }
        checkCancelled();
        return *(powers_[k] = std::move(result));
    }

private:
    Poly* slot(std::uint32_t k) { return (powers_[k] = std::make_unique<Poly>()).get(); }

    const Arithmetic* arithmetic_;
    std::map<std::uint32_t, std::unique_ptr<Poly>> powers_;
};

// The substitution of the points into the inputs: x_v = m_v(t) / (l q'(t)),
// except that the variable the form is, if any, is t itself.
struct Substitution {
    std::vector<IntegerUnivariate> numerators;  // m_v, or T for the form's variable
    IntegerUnivariate denominator;              // l q'
    int single = -1;                            // the form's variable, or -1

    // The largest degree of a term in the variables m_v / (l q') replaces.
    std::uint32_t degree(const IntegerPolynomial& input, unsigned variables) const {
        std::uint32_t top = 0;
        for (std::size_t i = 0; i < input.termCount(); ++i) {
            std::uint32_t total = 0;
            for (unsigned v = 0; v < variables; ++v)
                total += static_cast<int>(v) == single ? 0 : input.exponents[i * variables + v];
            top = std::max(top, total);
        }
        return top;
    }
};

// Whether an input vanishes at the points: with e its degree in the
// substituted variables, input (l q')^e = sum c m^a T^b (l q')^(e - |a|) is
// a multiple of q. The powers are kept from input to input.
template <class Arithmetic>
class Evaluation {
public:
    Evaluation(const IntegerUnivariate& q, const Substitution& substitution, unsigned variables)
        : arithmetic_(q), substitution_(&substitution), variables_(variables),
          denominatorPowers_(arithmetic_, substitution.denominator) {
        for (unsigned v = 0; v < variables; ++v)
            powers_.emplace_back(arithmetic_, substitution.numerators[v]);
    }

    bool vanishes(const IntegerPolynomial& input) {
        const std::uint32_t top = substitution_->degree(input, variables_);
        typename Arithmetic::Poly sum, term, product;
        Fmpz c;
        for (std::size_t i = 0; i < input.termCount(); ++i) {
            const std::uint32_t* e = input.exponents.data() + i * variables_;
            std::uint32_t degree = 0;
            arithmetic_.one(term);
            for (unsigned v = 0; v < variables_; ++v) {
                if (e[v] == 0)
                    continue;
                if (static_cast<int>(v) != substitution_->single)
                    degree += e[v];
                arithmetic_.multiply(product, term, powers_[v][e[v]]);
                std::swap(*term.get(), *product.get());
            }
            if (degree < top) {
                arithmetic_.multiply(product, term, denominatorPowers_[top - degree]);
                std::swap(*term.get(), *product.get());
            }
            fmpz_set_mpz(c.get(), input.coefficients[i].get_mpz_t());
            arithmetic_.addScaled(sum, term, c.get());
            checkCancelled();
        }
        return arithmetic_.vanishes(sum);
    }

private:
    Arithmetic arithmetic_;
    const Substitution* substitution_;
    unsigned variables_;
    Powers<Arithmetic> denominatorPowers_;
    std::vector<Powers<Arithmetic>> powers_;
};

// The products of the exact evaluation grow to (largest degree) x D terms;
// past this the evaluation reduces modulo q after every product.
constexpr std::size_t exactProductTerms = std::size_t{1} << 15;

}  // namespace

std::optional<f4::Quotient> quotientOf(const f4::ModularSystem& image, std::size_t dimension) {
    const f4::ModularSystem monic = f4::monic(image);
    const unsigned n = image.variables;
    auto standard = f4::standardMonomials(n, f4::leadingMonomials(monic), dimension);
    if (!standard || standard->size() != dimension * n)
        return std::nullopt;
    return f4::Quotient(monic, std::move(*standard));
}

std::vector<long> trialForm(unsigned variables, int k) {
    std::vector<long> coefficients(variables, 0);
    if (k == 0) {
        if (variables > 0)
            coefficients.back() = 1;
        return coefficients;
    }
    if (k == 4 && variables <= maxPowerFormVariables) {
        for (unsigned v = 0; v < variables; ++v)
            coefficients[v] = 1L << (variables - 1 - v);
        return coefficients;
    }
    std::mt19937 random(static_cast<std::mt19937::result_type>(k));
    const long bound = 4L << k;
    for (unsigned v = 0; v < variables;) {
        const long c = static_cast<long>(random() % static_cast<unsigned long>(2 * bound + 1)) -
                       bound;
        if (c != 0)
            coefficients[v++] = c;
    }
    return coefficients;
}

// A random functional r on R/I, its Krylov sequence a_j = r(t^j) (j < 2D)
// and b_(v,j) = r(x_v t^j) (j < D). When Berlekamp–Massey finds for a_j a
// minimal polynomial q of degree D, q is t's minimal polynomial, R/I =
// k[t]/(q), the D roots theta of q are t at the D solutions and r = sum
// rho_theta ev_theta with every rho_theta != 0. Then
// N_f(Z) = sum_theta rho_theta f(theta) q(Z)/(Z - theta) (numeratorOf), so
// N_f(theta) = rho_theta f(theta) q'(theta), and x_v = N_(x_v)(theta) /
// N_1(theta) = v_v(theta) / q'(theta) with v_v = N_(x_v) q' N_1^-1 mod q.
std::vector<f4::ModularPolynomial> modularRepresentation(const f4::Quotient& ring,
                                                         unsigned variables,
                                                         const std::vector<std::uint32_t>& form,
                                                         std::uint64_t random,
                                                         std::size_t* degree, bool* multipleRoot) {
    const std::size_t D = ring.dimension;
    const std::uint32_t prime = ring.modulus();
    std::mt19937_64 generator(0x72757266u ^ random);
    std::vector<std::uint32_t> row(D), next(D);
    for (auto& r : row)
        r = static_cast<std::uint32_t>(1 + generator() % (prime - 1));
    std::vector<mp_limb_t> a(2 * D);
    std::vector<std::vector<mp_limb_t>> b(variables, std::vector<mp_limb_t>(D));
    const int single = singleVariable(form);
    std::vector<std::uint64_t> borderImages;
    for (std::size_t j = 0; j < 2 * D; ++j) {
        a[j] = row[0];
        if (j < D)
            for (unsigned v = 0; v < variables; ++v)
                b[v][j] = ring.image(v, 0, row.data());
        if (j + 1 == 2 * D)
            break;
        checkCancelled();
        if (single >= 0)
            ring.multiplyRow(static_cast<unsigned>(single), row.data(), next.data());
        else
            ring.multiplyRowByForm(form, row.data(), next.data(), borderImages);
        row.swap(next);
    }
    f4::BerlekampMassey massey(prime);
    nmod_berlekamp_massey_add_points(massey.state, a.data(), static_cast<slong>(2 * D));
    nmod_berlekamp_massey_reduce(massey.state);
    const nmod_poly_struct* minimal = nmod_berlekamp_massey_V_poly(massey.state);
    const slong found = nmod_poly_degree(minimal);
    if (degree)
        *degree = static_cast<std::size_t>(std::max<slong>(found, 0));
    ModularUnivariate q(prime), derivative(prime), n1(prime), weight(prime), numerator(prime);
    nmod_poly_make_monic(q.get(), minimal);
    nmod_poly_derivative(derivative.get(), q.get());
    // A multiple root: t is not diagonalizable, the ideal has a multiple
    // point (or the prime is unlucky), and no form gives a representation.
    nmod_poly_gcd(weight.get(), q.get(), derivative.get());
    if (multipleRoot)
        *multipleRoot = nmod_poly_degree(weight.get()) != 0;
    if (nmod_poly_degree(weight.get()) != 0 || found != static_cast<slong>(D))
        return {};
    numeratorOf(n1.get(), q.get(), a, D, prime);
    if (!nmod_poly_invmod(weight.get(), n1.get(), q.get()))
        return {};  // cannot happen for a sequence of degree D; refused all the same
    nmod_poly_mulmod(weight.get(), weight.get(), derivative.get(), q.get());
    std::vector<f4::ModularPolynomial> list;
    const auto below = static_cast<slong>(D);
    list.push_back(
        encoded(variables, variables, static_cast<std::uint32_t>(D), q.get(), below, false, prime));
    for (unsigned v = variables; v-- > 0;) {
        numeratorOf(numerator.get(), q.get(), b[v], D, prime);
        nmod_poly_mulmod(numerator.get(), numerator.get(), weight.get(), q.get());
        list.push_back(encoded(variables, v, 1, numerator.get(), below, true, prime));
    }
    return list;
}

std::optional<std::string> refusalOf(const RationalUnivariateRepresentation& representation,
                                     const std::vector<IntegerPolynomial>& inputs,
                                     unsigned variables, std::size_t dimension) {
    if (representation.eliminant.size() != dimension + 1)
        return "q has not the degree D of the quotient";
    if (representation.numerators.size() != variables ||
        representation.denominators.size() != variables ||
        representation.form.size() != variables)
        return "the representation has not one numerator for every variable";
    IntegerUnivariate q = integerUnivariate(representation.eliminant), derivative, gcd;
    fmpz_poly_derivative(derivative.get(), q.get());
    fmpz_poly_gcd(gcd.get(), q.get(), derivative.get());
    if (fmpz_poly_degree(gcd.get()) != 0)
        return "q is not squarefree";
    // Over one denominator: x_v = m_v(t) / (l q'(t)), l = lcm of the d_v.
    Fmpz l, c;
    fmpz_one(l.get());
    for (const mpz_class& d : representation.denominators) {
        fmpz_set_mpz(c.get(), d.get_mpz_t());
        fmpz_lcm(l.get(), l.get(), c.get());
    }
    std::vector<IntegerUnivariate> numerators(variables);
    for (unsigned v = 0; v < variables; ++v) {
        numerators[v] = integerUnivariate(representation.numerators[v]);
        fmpz_set_mpz(c.get(), representation.denominators[v].get_mpz_t());
        fmpz_divexact(c.get(), l.get(), c.get());
        fmpz_poly_scalar_mul_fmpz(numerators[v].get(), numerators[v].get(), c.get());
    }
    IntegerUnivariate scaledDerivative, sum, term, quotient;
    fmpz_poly_scalar_mul_fmpz(scaledDerivative.get(), derivative.get(), l.get());
    // t = sum c_v x_v at each root: sum c_v m_v = T l q' modulo q.
    for (unsigned v = 0; v < variables; ++v) {
        fmpz_poly_scalar_mul_si(term.get(), numerators[v].get(), representation.form[v]);
        fmpz_poly_add(sum.get(), sum.get(), term.get());
    }
    fmpz_poly_shift_left(term.get(), scaledDerivative.get(), 1);
    fmpz_poly_sub(sum.get(), sum.get(), term.get());
    if (!fmpz_poly_is_zero(sum.get()) && !fmpz_poly_divides(quotient.get(), sum.get(), q.get()))
        return "the form is not t at the points of the representation";
    Substitution substitution;
    substitution.numerators = std::move(numerators);
    substitution.denominator = std::move(scaledDerivative);
    for (unsigned v = 0; v < variables; ++v)
        if (representation.form[v] != 0)
            substitution.single = substitution.single == -1 && representation.form[v] == 1
                                      ? static_cast<int>(v)
                                      : -2;
    if (substitution.single >= 0) {  // x_v = t at the points, as the form's test proved
        IntegerUnivariate& t = substitution.numerators[substitution.single];
        fmpz_poly_zero(t.get());
        fmpz_poly_set_coeff_si(t.get(), 1, 1);
    }
    std::unique_ptr<Evaluation<ExactProducts>> exact;
    std::unique_ptr<Evaluation<ReducedProducts>> reduced;
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        bool zero;
        if (std::size_t{substitution.degree(inputs[k], variables)} * dimension <=
            exactProductTerms) {
            if (!exact)
                exact = std::make_unique<Evaluation<ExactProducts>>(q, substitution, variables);
            zero = exact->vanishes(inputs[k]);
        } else {
            if (!reduced)
                reduced = std::make_unique<Evaluation<ReducedProducts>>(q, substitution, variables);
            zero = reduced->vanishes(inputs[k]);
        }
        if (!zero)
            return "input polynomial " + std::to_string(k + 1) +
                   " does not vanish at the points of the representation";
    }
    return std::nullopt;
}

std::optional<RationalUnivariateRepresentation> rationalUnivariateRepresentation(
    const IntegerSystem& grevlexBasis, const std::vector<IntegerPolynomial>& inputs,
    std::size_t dimension, const ModularRun& run) {
    const unsigned variables = grevlexBasis.variables;
    const unsigned threads = threadCount(run.threads);
    auto chosen = std::make_shared<ChosenForm>();
    PrimeRunner runner(grevlexBasis, representationPerPrime(chosen, dimension), threads,
                       run.seed, run.primesPassedOver);
    RationalLift lift(variables + 1, f4::MonomialOrder::lex);
    std::optional<std::size_t> refusedRevision;
    int refusals = 0;
    std::size_t unusable = 0;
    double proofSeconds = 0;
    double liftSeconds = 0;
    const auto liftStart = std::chrono::steady_clock::now();
    for (std::size_t primes = 1; primes <= maxPrimes; ++primes) {
        const PrimeResult image = runner.next();
        if (chosen->failed) {
            note(run, "univariate representation",
                 "no form tried has a squarefree minimal polynomial of degree D = " +
                     std::to_string(dimension) + " (the last: " +
                     std::to_string(chosen->lastDegree) + "): the ideal is not radical");
            return std::nullopt;
        }
        if (image.basis.empty()) {
            ++unusable;
            continue;
        }
        auto start = std::chrono::steady_clock::now();
        lift.add(image.basis, image.prime);
        liftSeconds += secondsSince(start);
        if (!lift.stable() || lift.revision() == refusedRevision)
            continue;
        start = std::chrono::steady_clock::now();
        auto candidate = representationOf(lift.integerBasis(), variables, chosen->form);
        liftSeconds += secondsSince(start);
        if (run.statistics) {
            run.statistics->set("primes in the univariate representation",
                                static_cast<std::int64_t>(primes));
            run.statistics->set("primes discarded in the univariate representation",
                                static_cast<std::int64_t>(unusable));
            run.statistics->seconds("seconds lifting the univariate representation",
                                    secondsSince(liftStart) - proofSeconds);
            run.statistics->seconds("seconds of the multiplication matrices",
                                    chosen->matrixSeconds);
            run.statistics->seconds("seconds of the minimal polynomials",
                                    chosen->minimalPolynomialSeconds);
            run.statistics->seconds("seconds of the Chinese remainders",
                                    liftSeconds);
        }
        if (run.probabilistic && candidate) {
            PrimeResult check = runner.fresh();
            for (int retry = 0; check.basis.empty() && retry < maxRefusals; ++retry)
                check = runner.fresh();
            if (run.statistics)
                run.statistics->count("check primes");
            if (agreesModulo(lift.integerBasis(), check.basis, check.prime, variables + 1))
                return candidate;
            if (!check.basis.empty())
                lift.add(check.basis, check.prime);
            continue;
        }
        std::optional<std::string> refusal =
            candidate ? std::nullopt
                      : std::optional<std::string>("the lift has not the form of a representation");
        if (candidate) {
            runner.pause();
            const auto start = std::chrono::steady_clock::now();
            refusal = refusalOf(*candidate, inputs, variables, dimension);
            proofSeconds += secondsSince(start);
            if (run.statistics)
                run.statistics->seconds("seconds proving the univariate representation",
                                        proofSeconds);
        }
        if (!refusal)
            return candidate;
        note(run, "last refusal of a univariate representation", *refusal);
        refusedRevision = lift.revision();
        if (++refusals == maxRefusals)
            break;
    }
    return std::nullopt;
}

}  // namespace groebner::modular
