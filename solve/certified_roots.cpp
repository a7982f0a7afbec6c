#include "solve/certified_roots.h"

#include <acb.h>
#include <acb_poly.h>
#include <arb.h>
#include <arb_fmpz_poly.h>
#include <flint/fmpq.h>
#include <flint/fmpq_mat.h>
#include <flint/fmpq_poly.h>
#include <flint/fmpz_poly.h>
#include <flint/fmpz_poly_factor.h>
#include <flint/nmod_mat.h>
#include <flint/nmod_poly.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <deque>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>

#include "algebra/cancellation.h"
#include "modular/flint_number.h"
#include "solve/approximate_roots.h"
#include "solve/decimal.h"

namespace groebner::solve {

namespace {

// The owner of one FLINT or Arb value, copied with `Set`.
template <class T, void (*Init)(T*), void (*Clear)(T*), void (*Set)(T*, const T*)>
class Owner {
public:
    Owner() { Init(&value_); }
    Owner(const Owner& other) : Owner() { Set(&value_, &other.value_); }
    Owner& operator=(const Owner& other) {
        Set(&value_, &other.value_);
        return *this;
    }
    ~Owner() { Clear(&value_); }
    T* get() { return &value_; }
    const T* get() const { return &value_; }

private:
    T value_;
};

class IntPoly : public Owner<fmpz_poly_struct, fmpz_poly_init, fmpz_poly_clear, fmpz_poly_set> {
public:
    slong degree() const { return fmpz_poly_degree(get()); }
};
using RatPoly = Owner<fmpq_poly_struct, fmpq_poly_init, fmpq_poly_clear, fmpq_poly_set>;
using Ball = Owner<arb_struct, arb_init, arb_clear, arb_set>;
using ComplexBall = Owner<acb_struct, acb_init, acb_clear, acb_set>;
using modular::Fmpq;
using modular::Fmpz;

Fmpz integer(const mpz_class& value) {
    Fmpz result;
    fmpz_set_mpz(result.get(), value.get_mpz_t());
    return result;
}

Fmpq rational(const mpq_class& value) {
    Fmpq result;
    fmpq_set_mpq(result.get(), value.get_mpq_t());
    return result;
}

enum class Decision { no, yes, unknown };

constexpr long maxPrecisionBits = 1L << 24;

IntPoly toIntPoly(const Univariate& coefficients) {
    IntPoly result;
    for (std::size_t k = 0; k < coefficients.size(); ++k)
        fmpz_poly_set_coeff_fmpz(result.get(), static_cast<slong>(k),
                                 integer(coefficients[k]).get());
    return result;
}

// Primitive with a positive leading coefficient, without repeated factors.
IntPoly squarefreePart(const IntPoly& polynomial) {
    IntPoly derivative, common, result;
    fmpz_poly_derivative(derivative.get(), polynomial.get());
    fmpz_poly_gcd(common.get(), polynomial.get(), derivative.get());
    fmpz_poly_div(result.get(), polynomial.get(), common.get());
    fmpz_poly_primitive_part(result.get(), result.get());
    return result;
}

IntPoly toIntPoly(RatPoly& polynomial) {
    IntPoly result;
    fmpq_poly_get_numerator(result.get(), polynomial.get());
    fmpz_poly_primitive_part(result.get(), result.get());
    return result;
}

mpq_class toRational(const arf_t value) {
    Fmpz mantissa, exponent;
    arf_get_fmpz_2exp(mantissa.get(), exponent.get(), value);
    mpz_class m;
    fmpz_get_mpz(m.get_mpz_t(), mantissa.get());
    const slong e = fmpz_get_si(exponent.get());
    mpq_class result(m);
    if (e >= 0)
        mpq_mul_2exp(result.get_mpq_t(), result.get_mpq_t(), static_cast<mp_bitcnt_t>(e));
    else
        mpq_div_2exp(result.get_mpq_t(), result.get_mpq_t(), static_cast<mp_bitcnt_t>(-e));
    return result;
}

// q*n - p*d for the rational b = p/q: the numerator of x - b for x = n/d.
IntPoly shifted(const IntPoly& numerator, const IntPoly& denominator, const mpq_class& b) {
    IntPoly result, scaled;
    fmpz_poly_scalar_mul_fmpz(result.get(), numerator.get(), integer(b.get_den()).get());
    fmpz_poly_scalar_mul_fmpz(scaled.get(), denominator.get(), integer(b.get_num()).get());
    fmpz_poly_sub(result.get(), result.get(), scaled.get());
    return result;
}

// Whether f vanishes at the root t of the squarefree r: with h = gcd(r, f),
// t is a root of exactly one of h and r/h, and the one that does not vanish
// at t shows it in ball arithmetic once t is known well enough.
Decision vanishesAt(const IntPoly& r, const IntPoly& f, const arb_t t, slong precision) {
    IntPoly common, cofactor;
    fmpz_poly_gcd(common.get(), r.get(), f.get());
    if (common.degree() <= 0)
        return Decision::no;
    fmpz_poly_div(cofactor.get(), r.get(), common.get());
    Ball value;
    arb_fmpz_poly_evaluate_arb(value.get(), common.get(), t, precision);
    if (!arb_contains_zero(value.get()))
        return Decision::no;
    arb_fmpz_poly_evaluate_arb(value.get(), cofactor.get(), t, precision);
    if (!arb_contains_zero(value.get()))
        return Decision::yes;
    return Decision::unknown;
}

// The exact value of the number in the ball rounded to `digits` digits, or
// nothing while the ball is too wide to tell; `equals(b)` decides whether the
// number is the rational b.
std::optional<Decimal> certifiedDecimal(const arb_t x, unsigned digits,
                                        const std::function<Decision(const mpq_class&)>& equals) {
    if (arb_contains_zero(x)) {
        if (equals(0) == Decision::yes)
            return roundToDigits(0, digits);
        return std::nullopt;
    }
    arf_t bound;
    arf_init(bound);
    arb_get_lbound_arf(bound, x, ARF_PREC_EXACT);
    const mpq_class lower = toRational(bound);
    arb_get_ubound_arf(bound, x, ARF_PREC_EXACT);
    const mpq_class upper = toRational(bound);
    arf_clear(bound);
    Decimal low = roundToDigits(lower, digits);
    const Decimal high = roundToDigits(upper, digits);
    if (low.sameDigits(high)) {
        // Exact when the number is the decimal itself, which only an exact
        // test can tell while the ball holds the decimal.
        const mpq_class candidate = low.value();
        const Decision exact =
            arb_contains_fmpq(x, rational(candidate).get()) ? equals(candidate) : Decision::no;
        if (exact == Decision::unknown)
            return std::nullopt;
        low.exact = exact == Decision::yes;
        return low;
    }
    // Both ends round differently: the number may be the halfway point
    // between neighbours. Once the ball is narrow, ask exactly.
    const mpq_class gap = high.value() - low.value();
    if (4 * (upper - lower) < gap) {
        const mpq_class halfway = (low.value() + high.value()) / 2;
        if (equals(halfway) == Decision::yes)
            return roundToDigits(halfway, digits);
    }
    return std::nullopt;
}

// A vector of complex balls, owned.
class ComplexBalls {
public:
    explicit ComplexBalls(slong size) : size_(size), value_(_acb_vec_init(size)) {}
    ~ComplexBalls() { _acb_vec_clear(value_, size_); }
    ComplexBalls(const ComplexBalls&) = delete;
    ComplexBalls& operator=(const ComplexBalls&) = delete;
    acb_ptr get() { return value_; }

private:
    slong size_;
    acb_ptr value_;
};

class ComplexPolynomial {
public:
    ComplexPolynomial() { acb_poly_init(value_); }
    ~ComplexPolynomial() { acb_poly_clear(value_); }
    ComplexPolynomial(const ComplexPolynomial&) = delete;
    ComplexPolynomial& operator=(const ComplexPolynomial&) = delete;
    acb_poly_struct* get() { return value_; }

private:
    acb_poly_t value_;
};

// Marks the real roots among isolating balls of the roots of a real
// polynomial (imaginary part set to exactly 0): the conjugate of the root in
// a ball is a root, in the conjugate ball; when that meets no other ball, it
// is the root itself. False while a ball meets the real line and its
// conjugate meets another ball: more precision must tell.
bool markRealRoots(acb_ptr roots, slong degree) {
    ComplexBall conjugate;
    for (slong i = 0; i < degree; ++i) {
        acb_conj(conjugate.get(), roots + i);
        if (!acb_overlaps(conjugate.get(), roots + i))
            continue;
        for (slong j = 0; j < degree; ++j)
            if (j != i && acb_overlaps(conjugate.get(), roots + j))
                return false;
        arb_zero(acb_imagref(roots + i));
    }
    return true;
}

// The value of p at the exact point m as a midpoint and a radius of a disk
// around it that holds the value: Horner's rule on midpoints, the rounding
// of each step added to the radius, the radius carried on times |m|. Complex
// balls carry their error as a rectangle, which grows by |Re m| + |Im m|
// instead of |m| a step: up to 2^(n/2) over a degree n, where the disk loses
// nothing.
void diskEvaluate(acb_t value, mag_t radius, const IntPoly& p, const acb_t m, slong precision) {
    mag_t size;
    mag_init(size);
    acb_get_mag(size, m);
    acb_zero(value);
    mag_zero(radius);
    for (slong k = p.degree(); k >= 0; --k) {
        acb_mul(value, value, m, precision);
        acb_add_fmpz(value, value, p.get()->coeffs + k, precision);
        mag_mul(radius, radius, size);
        mag_add(radius, radius, arb_radref(acb_realref(value)));
        mag_add(radius, radius, arb_radref(acb_imagref(value)));
        mag_zero(arb_radref(acb_realref(value)));
        mag_zero(arb_radref(acb_imagref(value)));
    }
    mag_clear(size);
}

// A disk around the exact point m that holds a root of p (of degree n):
// p'/p = sum 1/(m - r) over the roots r, so some root lies within
// n |p(m)| / |p'(m)| of m. Its radius, infinite while p'(m) is not told
// from 0. `value` and `slope` take p(m) and p'(m) (midpoints).
void rootInclusion(mag_t radius, acb_t value, acb_t slope, const IntPoly& p,
                   const IntPoly& derivative, const acb_t m, slong precision) {
    mag_t error, slopeError, upper, lower;
    mag_init(error);
    mag_init(slopeError);
    mag_init(upper);
    mag_init(lower);
    diskEvaluate(value, error, p, m, precision);
    diskEvaluate(slope, slopeError, derivative, m, precision);
    acb_get_mag(upper, value);
    mag_add(upper, upper, error);
    acb_get_mag_lower(lower, slope);
    if (mag_cmp(lower, slopeError) <= 0) {
        mag_inf(radius);
    } else {
        mag_sub_lower(lower, lower, slopeError);
        mag_div(radius, upper, lower);
        mag_mul_ui(radius, radius, static_cast<ulong>(p.degree()));
    }
    mag_clear(error);
    mag_clear(slopeError);
    mag_clear(upper);
    mag_clear(lower);
}

// Replaces each approximation (its midpoint) by the square around its
// inclusion disk; true when those squares are pairwise disjoint: then the n
// disks, each holding a root, hold one each.
bool validateRoots(acb_ptr roots, const IntPoly& p, const IntPoly& derivative, slong precision) {
    const slong degree = p.degree();
    ComplexBall value, slope;
    mag_t radius;
    mag_init(radius);
    bool finite = true;
    for (slong k = 0; k < degree && finite; ++k) {
        acb_get_mid(roots + k, roots + k);
        rootInclusion(radius, value.get(), slope.get(), p, derivative, roots + k, precision);
        finite = mag_is_finite(radius);
        mag_set(arb_radref(acb_realref(roots + k)), radius);
        mag_set(arb_radref(acb_imagref(roots + k)), radius);
    }
    mag_clear(radius);
    if (!finite)
        return false;
    // Sorted by the left edge of the squares, only neighbours in that order
    // whose real ranges meet need comparing.
    std::vector<slong> order(static_cast<std::size_t>(degree));
    for (slong k = 0; k < degree; ++k)
        order[static_cast<std::size_t>(k)] = k;
    arf_t left, right;
    arf_init(left);
    arf_init(right);
    std::vector<double> lefts(static_cast<std::size_t>(degree)), rights(lefts.size());
    for (slong k = 0; k < degree; ++k) {
        arb_get_lbound_arf(left, acb_realref(roots + k), 53);
        arb_get_ubound_arf(right, acb_realref(roots + k), 53);
        lefts[static_cast<std::size_t>(k)] = arf_get_d(left, ARF_RND_DOWN);
        rights[static_cast<std::size_t>(k)] = arf_get_d(right, ARF_RND_UP);
    }
    arf_clear(left);
    arf_clear(right);
    std::sort(order.begin(), order.end(), [&](slong a, slong b) {
        return lefts[static_cast<std::size_t>(a)] < lefts[static_cast<std::size_t>(b)];
    });
    for (std::size_t a = 0; a < order.size(); ++a)
        for (std::size_t b = a + 1; b < order.size() &&
                                    lefts[static_cast<std::size_t>(order[b])] <=
                                        rights[static_cast<std::size_t>(order[a])];
             ++b)
            if (acb_overlaps(roots + order[a], roots + order[b]))
                return false;
    return true;
}

// log2 of the largest move from `before` to `after` relative to the root's
// size, midpoints only.
slong largestRelativeStep(acb_srcptr before, acb_srcptr after, slong degree) {
    slong largest = -ARF_PREC_EXACT;
    ComplexBall step;
    const auto size = [](const acb_t z) {
        return std::max(arf_abs_bound_lt_2exp_si(arb_midref(acb_realref(z))),
                        arf_abs_bound_lt_2exp_si(arb_midref(acb_imagref(z))));
    };
    for (slong k = 0; k < degree; ++k) {
        arf_sub(arb_midref(acb_realref(step.get())), arb_midref(acb_realref(after + k)),
                arb_midref(acb_realref(before + k)), 32, ARF_RND_UP);
        arf_sub(arb_midref(acb_imagref(step.get())), arb_midref(acb_imagref(after + k)),
                arb_midref(acb_imagref(before + k)), 32, ARF_RND_UP);
        if (arf_is_zero(arb_midref(acb_realref(step.get()))) &&
            arf_is_zero(arb_midref(acb_imagref(step.get()))))
            continue;
        largest = std::max(largest, size(step.get()) - size(after + k));
    }
    return largest;
}

// The roots of a squarefree integer polynomial in isolating balls, real ones
// first (with an imaginary part of exactly 0, ascending), at `precision` bits
// or more: Durand–Kerner iterations in ball arithmetic (Arb), a few at a time
// so that a cancellation is heard, then validated as isolating; the precision
// doubles when they cannot be, or when the count of isolated roots stops
// growing. `start`, when it holds as many roots, gives the initial values
// and the precision they were isolated at (a lower one would only fail
// again), and takes the new ones.
struct RootApproximations {
    std::vector<ComplexBall> roots;
    slong bits = 0;
};

std::vector<ComplexBall> isolatedRoots(const IntPoly& polynomial, slong precision,
                                       RootApproximations* start = nullptr) {
    const slong degree = polynomial.degree();
    std::vector<ComplexBall> result;
    if (degree <= 0)
        return result;
    ComplexBalls roots(degree), initial(degree);
    // At a high precision the roots are isolated at half of it first, then
    // refined: Durand–Kerner steps are dear there, and near the roots a step
    // or two does.
    RootApproximations* const output = start;
    RootApproximations half;
    if (precision > 1024 && !(start && start->roots.size() == static_cast<std::size_t>(degree))) {
        isolatedRoots(polynomial, precision / 2, &half);
        start = &half;
    }
    if (start && start->roots.size() == static_cast<std::size_t>(degree)) {
        for (slong k = 0; k < degree; ++k)
            acb_set(initial.get() + k, start->roots[static_cast<std::size_t>(k)].get());
        precision = std::max(precision, start->bits);
    } else {
        std::vector<ScaledNumber> coefficients(static_cast<std::size_t>(degree + 1));
        for (slong k = 0; k <= degree; ++k)
            coefficients[static_cast<std::size_t>(k)].mantissa = fmpz_get_d_2exp(
                &coefficients[static_cast<std::size_t>(k)].exponent, polynomial.get()->coeffs + k);
        // Turned a little, each its own way, so that no two start alike
        // (roots closer than a double tells apart) and none on the real line.
        const auto approximations = approximateRoots(coefficients);
        for (slong k = 0; k < degree; ++k) {
            const std::complex<double> z =
                approximations[static_cast<std::size_t>(k)] *
                    (1.0 + 1e-12 * std::polar(1.0, 0.5 + static_cast<double>(k))) +
                1e-300 * std::polar(1.0, 0.5 + static_cast<double>(k));
            if (std::isfinite(z.real()) && std::isfinite(z.imag()))
                acb_set_d_d(initial.get() + k, z.real(), z.imag());
            else
                acb_set_d_d(initial.get() + k, 0.4, 0.9 + static_cast<double>(k));
        }
    }
    // Durand–Kerner from good starting values converges fast: a few steps
    // at a time, then the test whether the balls isolate the roots.
    const slong iterationsAtOnce = precision > 4096 ? 1 : 4;
    ComplexPolynomial complexPolynomial;
    IntPoly derivative;
    fmpz_poly_derivative(derivative.get(), polynomial.get());
    slong bits = precision;
    for (;; bits *= 2) {
        if (bits > maxPrecisionBits)
            throw std::runtime_error("the solutions could not be certified");
        acb_poly_set_fmpz_poly(complexPolynomial.get(), polynomial.get(), bits);
        const slong iterations = std::min(4 * degree + 64, bits);
        bool isolated = false;
        slong best = -1;
        bool settled = false;
        for (slong done = 0; done < iterations && !isolated && !settled;
             done += iterationsAtOnce) {
            checkCancelled();
            for (slong k = 0; k < degree; ++k)
                acb_get_mid(roots.get() + k, initial.get() + k);
            for (slong step = 0; step < iterationsAtOnce; ++step)
                _acb_poly_refine_roots_durand_kerner(roots.get(), complexPolynomial.get()->coeffs,
                                                     degree + 1, bits);
            const bool validated = validateRoots(roots.get(), polynomial, derivative, bits);
            const slong count = validated ? degree : 0;
            isolated = validated && markRealRoots(roots.get(), degree);
            // Roots that no longer move are as good as this precision makes
            // them, and roots that jump by more than their size are lost in
            // rounding: only more precision isolates more.
            if (!isolated && count <= best) {
                const slong step = largestRelativeStep(initial.get(), roots.get(), degree);
                settled = step < -bits / 4 || step > 0;
            }
            best = std::max(best, count);
            _acb_vec_set(initial.get(), roots.get(), degree);
        }
        if (isolated)
            break;
    }
    result.resize(static_cast<std::size_t>(degree));
    for (slong k = 0; k < degree; ++k)
        acb_set(result[static_cast<std::size_t>(k)].get(), roots.get() + k);
    if (output) {
        output->roots.resize(static_cast<std::size_t>(degree));
        for (slong k = 0; k < degree; ++k)
            acb_set(output->roots[static_cast<std::size_t>(k)].get(), initial.get() + k);
        output->bits = bits;
    }
    std::stable_partition(result.begin(), result.end(), [](const ComplexBall& root) {
        return arb_is_zero(acb_imagref(root.get()));
    });
    const auto realEnd = std::find_if(result.begin(), result.end(), [](const ComplexBall& root) {
        return !arb_is_zero(acb_imagref(root.get()));
    });
    std::sort(result.begin(), realEnd, [](const ComplexBall& a, const ComplexBall& b) {
        return arf_cmp(arb_midref(acb_realref(a.get())), arb_midref(acb_realref(b.get()))) < 0;
    });
    return result;
}

bool isReal(const ComplexBall& root) { return arb_is_zero(acb_imagref(root.get())); }

// The roots of a squarefree integer polynomial, isolated once, then refined
// one at a time: Newton's iteration from the midpoint of the root's
// isolating ball, and a certificate that the result encloses that root, so
// that many roots cost no global iteration at a high precision. A complex
// root: the square around the inclusion disk of the new midpoint lies in its
// isolating square (which holds that root alone). A real root: p changes
// sign over a small interval inside its isolating interval (which holds
// that real root alone). Where Newton's iteration fails, all roots are
// isolated again at the precision asked (`restarted` then tells).
class RefinedRoots {
public:
    RefinedRoots(const IntPoly& polynomial, slong precision)
        : polynomial_(&polynomial), roots_(isolatedRoots(polynomial, precision, &approximations_)),
          bits_(roots_.size(), precision) {
        fmpz_poly_derivative(derivative_.get(), polynomial.get());
    }

    std::size_t size() const { return roots_.size(); }
    bool restarted() const { return restarted_; }

    // Root k enclosed at about `precision` bits. After a restart the roots
    // are numbered anew.
    const ComplexBall& root(std::size_t k, slong precision) {
        restarted_ = false;
        if (bits_[k] >= precision)
            return roots_[k];
        // Isolated at a higher precision than asked (large coefficients
        // need it), the ball may already be that narrow; a refinement to
        // fewer bits would only be wider than the isolating ball.
        if (acb_rel_accuracy_bits(roots_[k].get()) >= precision) {
            bits_[k] = precision;
            return roots_[k];
        }
        if (!refine(k, precision)) {
            roots_ = isolatedRoots(*polynomial_, precision, &approximations_);
            bits_.assign(roots_.size(), precision);
            restarted_ = true;
        }
        return roots_[k];
    }

private:
    // Newton's iteration at a precision that doubles with the digits it
    // has (from those the root is known to), then at the full one until the
    // step is below it. Every evaluation carries the bits the isolation
    // needed on top: large coefficients cancel in p(m) near a root, and
    // without them the step and the certificate drown in rounding (each
    // failure would isolate all roots again).
    bool refine(std::size_t k, slong precision) {
        const slong digits = precision + 16;
        const slong cancelled = approximations_.bits;
        const slong working = digits + cancelled;
        const bool real = isReal(roots_[k]);
        ComplexBall m, step;
        acb_get_mid(m.get(), roots_[k].get());
        slong bits = std::max<slong>(bits_[k], 64);
        const slong steps = 2 * FLINT_BIT_COUNT(static_cast<ulong>(digits)) + 8;
        for (slong n = 0; n < steps; ++n) {
            checkCancelled();
            bits = std::min(2 * bits, digits);
            if (!newtonStep(m.get(), step.get(), real, bits + cancelled))
                break;
            if (bits == digits && isSmallStep(step.get(), m.get(), precision + 4))
                break;
        }
        const bool enclosed = real ? encloseReal(k, m.get(), precision, working)
                                   : encloseComplex(k, m.get(), working);
        if (enclosed)
            bits_[k] = precision;
        return enclosed;
    }

    // m <- m - p(m)/p'(m) on midpoints (real ones in real arithmetic), or
    // false when p(m) is 0 or p'(m) not told from 0.
    bool newtonStep(acb_t m, acb_t step, bool real, slong bits) const {
        if (real) {
            Ball value, slope;
            arb_fmpz_poly_evaluate_arb(value.get(), polynomial_->get(), acb_realref(m), bits);
            arb_fmpz_poly_evaluate_arb(slope.get(), derivative_.get(), acb_realref(m), bits);
            if (arb_is_zero(value.get()) || arb_contains_zero(slope.get()))
                return false;
            arb_get_mid_arb(value.get(), value.get());
            arb_get_mid_arb(slope.get(), slope.get());
            acb_zero(step);
            arb_div(acb_realref(step), value.get(), slope.get(), bits);
        } else {
            ComplexBall value, slope;
            mag_t error;
            mag_init(error);
            diskEvaluate(value.get(), error, *polynomial_, m, bits);
            diskEvaluate(slope.get(), error, derivative_, m, bits);
            mag_clear(error);
            if (acb_is_zero(value.get()) || acb_contains_zero(slope.get()))
                return false;
            acb_div(step, value.get(), slope.get(), bits);
        }
        acb_get_mid(step, step);
        acb_sub(m, m, step, bits);
        acb_get_mid(m, m);
        return true;
    }

    // |step| below 2^-bits |m| (midpoints, roughly).
    static bool isSmallStep(const acb_t step, const acb_t m, slong bits) {
        if (acb_is_zero(step))
            return true;
        if (acb_is_zero(m))
            return false;
        const auto magnitude = [](const acb_t z) {
            return std::max(arf_abs_bound_lt_2exp_si(arb_midref(acb_realref(z))),
                            arf_abs_bound_lt_2exp_si(arb_midref(acb_imagref(z))));
        };
        return magnitude(step) < magnitude(m) - bits;
    }

    bool encloseComplex(std::size_t k, const acb_t m, slong working) {
        ComplexBall box, value, slope;
        mag_t radius;
        mag_init(radius);
        acb_set(box.get(), m);
        rootInclusion(radius, value.get(), slope.get(), *polynomial_, derivative_, m, working);
        const bool finite = mag_is_finite(radius);
        mag_set(arb_radref(acb_realref(box.get())), radius);
        mag_set(arb_radref(acb_imagref(box.get())), radius);
        mag_clear(radius);
        if (!finite || !acb_contains(roots_[k].get(), box.get()))
            return false;
        roots_[k] = box;
        return true;
    }

    // The real root in [m - e, m + e] for e twice the radius of the
    // inclusion disk of m (at least 2^(magnitude - precision)), or wider by
    // 2^8 at a time, once p has opposite signs at both ends.
    bool encloseReal(std::size_t k, const acb_t m, slong precision, slong working) {
        const arb_srcptr mid = acb_realref(m);
        Ball value, low, high, interval;
        arb_fmpz_poly_evaluate_arb(value.get(), polynomial_->get(), mid, working);
        if (arb_is_zero(value.get())) {
            arb_set(interval.get(), mid);
            return replaceReal(k, interval.get());
        }
        ComplexBall atM, slopeAtM;
        mag_t radius;
        mag_init(radius);
        rootInclusion(radius, atM.get(), slopeAtM.get(), *polynomial_, derivative_, m, working);
        const bool finite = mag_is_finite(radius);
        arf_t e, floor;
        arf_init(e);
        arf_init(floor);
        if (finite)
            arf_set_mag(e, radius);
        mag_clear(radius);
        arf_mul_2exp_si(e, e, 1);
        arf_one(floor);
        const slong size =
            arf_is_zero(arb_midref(mid)) ? 0 : arf_abs_bound_lt_2exp_si(arb_midref(mid));
        arf_mul_2exp_si(floor, floor, size - precision);
        if (arf_cmp(e, floor) < 0)
            arf_set(e, floor);
        bool enclosed = false;
        for (slong widen = 0; widen < 4 && finite && !enclosed; ++widen) {
            arb_zero(low.get());
            arb_zero(high.get());
            arf_sub(arb_midref(low.get()), arb_midref(mid), e, ARF_PREC_EXACT, ARF_RND_DOWN);
            arf_add(arb_midref(high.get()), arb_midref(mid), e, ARF_PREC_EXACT, ARF_RND_DOWN);
            arb_union(interval.get(), low.get(), high.get(), ARF_PREC_EXACT);
            Ball atLow, atHigh;
            arb_fmpz_poly_evaluate_arb(atLow.get(), polynomial_->get(), low.get(), working);
            arb_fmpz_poly_evaluate_arb(atHigh.get(), polynomial_->get(), high.get(), working);
            const bool signChange =
                (arb_is_positive(atLow.get()) && arb_is_negative(atHigh.get())) ||
                (arb_is_negative(atLow.get()) && arb_is_positive(atHigh.get()));
            enclosed = signChange && replaceReal(k, interval.get());
            arf_mul_2exp_si(e, e, 8);
        }
        arf_clear(e);
        arf_clear(floor);
        return enclosed;
    }

    bool replaceReal(std::size_t k, const arb_t interval) {
        if (!arb_contains(acb_realref(roots_[k].get()), interval))
            return false;
        arb_set(acb_realref(roots_[k].get()), interval);
        return true;
    }

    const IntPoly* polynomial_;
    IntPoly derivative_;
    // The last isolation's approximations and precision (before roots_,
    // which it fills): a restart starts from them, and refinement evaluates
    // with that many bits more.
    RootApproximations approximations_;
    std::vector<ComplexBall> roots_;
    std::vector<slong> bits_;
    bool restarted_ = false;
};

// The minimal polynomial (squarefree, integer) of x = n(t)/d(t) over the
// roots t of r (d invertible modulo r): the squarefree part of the
// characteristic polynomial of the multiplication by g = n d^-1 on Q[t]/(r).
IntPoly minimalPolynomial(const IntPoly& r, const IntPoly& numerator, const IntPoly& denominator) {
    const slong n = r.degree();
    RatPoly modulus, power, product, g, d, gcd, cofactor;
    fmpq_poly_set_fmpz_poly(modulus.get(), r.get());
    fmpq_poly_set_fmpz_poly(d.get(), denominator.get());
    fmpq_poly_xgcd(gcd.get(), g.get(), cofactor.get(), d.get(), modulus.get());
    fmpq_poly_set_fmpz_poly(product.get(), numerator.get());
    fmpq_poly_mul(g.get(), g.get(), product.get());
    fmpq_poly_rem(g.get(), g.get(), modulus.get());
    fmpq_mat_t matrix;
    fmpq_mat_init(matrix, n, n);
    fmpq_poly_one(power.get());
    for (slong column = 0; column < n; ++column) {
        fmpq_poly_mul(product.get(), power.get(), g.get());
        fmpq_poly_rem(product.get(), product.get(), modulus.get());
        for (slong row = 0; row < n; ++row)
            fmpq_poly_get_coeff_fmpq(fmpq_mat_entry(matrix, row, column), product.get(), row);
        fmpq_poly_shift_left(power.get(), power.get(), 1);
        fmpq_poly_rem(power.get(), power.get(), modulus.get());
    }
    RatPoly characteristic;
    fmpq_mat_charpoly(characteristic.get(), matrix);
    fmpq_mat_clear(matrix);
    return squarefreePart(toIntPoly(characteristic));
}

// Which of the disjoint enclosures meets the ball: the index, or -1 while
// none or several do.
int meetingEnclosure(const std::vector<ComplexBall>& enclosures, const acb_t ball) {
    int found = -1;
    for (std::size_t k = 0; k < enclosures.size(); ++k) {
        if (!acb_overlaps(enclosures[k].get(), ball))
            continue;
        if (found >= 0)
            return -1;
        found = static_cast<int>(k);
    }
    return found;
}

// A coordinate at the non-real roots: its minimal polynomial m, whose roots
// are its values, isolated at the current precision (both made when first
// needed). Whether the value lies on the line Re = b (or Im = b) is exact:
// the points of that line among the roots of m are b + i*s (or s + i*b) for
// the real roots s of the gcd of the real and imaginary parts of m(b + i*s)
// (or m(s + i*b)); the value is one of them when it falls into the same
// enclosure of a root of m.
class Conjugates {
public:
    Conjugates(const IntPoly& r, const IntPoly& numerator, const IntPoly& denominator)
        : r_(&r), numerator_(&numerator), denominator_(&denominator) {}

    Decision onLine(const acb_t value, const mpq_class& b, bool realPart, slong precision) {
        if (!minimal_)
            minimal_ = minimalPolynomial(*r_, *numerator_, *denominator_);
        if (precision_ != precision) {
            precision_ = precision;
            roots_ = isolatedRoots(*minimal_, precision);
            lines_.clear();
        }
        const int index = meetingEnclosure(roots_, value);
        if (index < 0)
            return Decision::unknown;
        const std::vector<int>& onLine = rootsOnLine(b, realPart);
        bool decided = true;
        for (const int root : onLine) {
            if (root == index)
                return Decision::yes;
            decided = decided && root >= 0;
        }
        return decided ? Decision::no : Decision::unknown;
    }

private:
    // The indices of the roots of m on the line (-1 for a point on it whose
    // enclosure is not yet told apart), once per line and precision.
    const std::vector<int>& rootsOnLine(const mpq_class& b, bool realPart) {
        const auto key = std::make_pair(b, realPart);
        const auto known = lines_.find(key);
        if (known != lines_.end())
            return known->second;
        std::vector<int> indices;
        for (const ComplexBall& s : isolatedRoots(linePolynomial(b, realPart), precision_)) {
            if (!isReal(s))
                continue;
            ComplexBall point;
            arb_ptr fixed = realPart ? acb_realref(point.get()) : acb_imagref(point.get());
            arb_ptr free = realPart ? acb_imagref(point.get()) : acb_realref(point.get());
            arb_set_fmpq(fixed, rational(b).get(), precision_);
            arb_set(free, acb_realref(s.get()));
            indices.push_back(meetingEnclosure(roots_, point.get()));
        }
        return lines_.emplace(key, std::move(indices)).first->second;
    }

    // gcd(Re m(z), Im m(z)) for z = b + i*s or z = s + i*b, in s.
    IntPoly linePolynomial(const mpq_class& b, bool realPart) const {
        RatPoly zReal, zImaginary, real, imaginary, t1, t2, t3;
        RatPoly& constant = realPart ? zReal : zImaginary;
        RatPoly& variable = realPart ? zImaginary : zReal;
        fmpq_poly_set_fmpq(constant.get(), rational(b).get());
        fmpq_poly_zero(variable.get());
        fmpq_poly_set_coeff_si(variable.get(), 1, 1);
        // Horner: (real + i imaginary) <- (real + i imaginary) * z + m_k.
        Fmpz coefficient;
        for (slong k = minimal_->degree(); k >= 0; --k) {
            fmpq_poly_mul(t1.get(), real.get(), zReal.get());
            fmpq_poly_mul(t2.get(), imaginary.get(), zImaginary.get());
            fmpq_poly_sub(t3.get(), t1.get(), t2.get());
            fmpq_poly_mul(t1.get(), real.get(), zImaginary.get());
            fmpq_poly_mul(t2.get(), imaginary.get(), zReal.get());
            fmpq_poly_add(imaginary.get(), t1.get(), t2.get());
            fmpz_poly_get_coeff_fmpz(coefficient.get(), minimal_->get(), k);
            fmpq_poly_set_fmpz(t1.get(), coefficient.get());
            fmpq_poly_add(real.get(), t3.get(), t1.get());
        }
        fmpq_poly_gcd(t1.get(), real.get(), imaginary.get());
        return squarefreePart(toIntPoly(t1));
    }

    const IntPoly* r_;
    const IntPoly* numerator_;
    const IntPoly* denominator_;
    std::optional<IntPoly> minimal_;
    slong precision_ = 0;
    std::vector<ComplexBall> roots_;
    std::map<std::pair<mpq_class, bool>, std::vector<int>> lines_;
};

// Whether the root t of r (a multiple of f) is one of f: f vanishes at t,
// and the cofactor r/f does not, or f does not vanish at t.
Decision complexVanishesAt(const IntPoly& f, const IntPoly& cofactor, const acb_t t,
                           slong precision) {
    ComplexBall value;
    arb_fmpz_poly_evaluate_acb(value.get(), f.get(), t, precision);
    if (!acb_contains_zero(value.get()))
        return Decision::no;
    arb_fmpz_poly_evaluate_acb(value.get(), cofactor.get(), t, precision);
    if (!acb_contains_zero(value.get()))
        return Decision::yes;
    return Decision::unknown;
}

// Whether x = n/d takes distinct values at the roots of the squarefree f:
// then the minimal polynomial mu of x in Q[t]/(f), whose roots are those
// values, has degree deg f. Modulo a prime p that keeps the degree of f and
// leaves d invertible, mu (primitive, d^k mu(n/d) = A f with A integral by
// Gauss's lemma) still annihilates n d^-1 in F_p[t]/(f), so the rank of the
// powers of n d^-1 there is at most deg mu: a full rank proves it. False
// also when no prime of the few tried tells.
bool takesDistinctValues(const IntPoly& f, const IntPoly& numerator, const IntPoly& denominator) {
    const slong e = f.degree();
    if (e <= 1)
        return true;
    mp_limb_t prime = UWORD(1) << 62;
    for (int attempt = 0; attempt < 4; ++attempt) {
        prime = n_nextprime(prime, 1);
        if (fmpz_fdiv_ui(f.get()->coeffs + e, prime) == 0)
            continue;
        nmod_poly_t modulus, n, d, g, power;
        nmod_poly_init(modulus, prime);
        nmod_poly_init(n, prime);
        nmod_poly_init(d, prime);
        nmod_poly_init(g, prime);
        nmod_poly_init(power, prime);
        fmpz_poly_get_nmod_poly(modulus, f.get());
        fmpz_poly_get_nmod_poly(n, numerator.get());
        fmpz_poly_get_nmod_poly(d, denominator.get());
        nmod_poly_rem(d, d, modulus);
        nmod_poly_rem(n, n, modulus);
        bool full = false;
        const bool invertible = !nmod_poly_is_zero(d) && nmod_poly_invmod(g, d, modulus);
        if (invertible) {
            nmod_poly_mulmod(g, g, n, modulus);
            nmod_mat_t powers;
            nmod_mat_init(powers, e, e, prime);
            nmod_poly_one(power);
            for (slong row = 0; row < e; ++row) {
                for (slong k = 0; k < e; ++k)
                    nmod_mat_entry(powers, row, k) = nmod_poly_get_coeff_ui(power, k);
                nmod_poly_mulmod(power, power, g, modulus);
            }
            full = nmod_mat_rank(powers) == e;
            nmod_mat_clear(powers);
        }
        nmod_poly_clear(modulus);
        nmod_poly_clear(n);
        nmod_poly_clear(d);
        nmod_poly_clear(g);
        nmod_poly_clear(power);
        if (invertible)
            return full;
    }
    return false;
}

// The exact decisions at a coordinate x = n(t)/d(t) of a non-real root t of
// the squarefree eliminant r, in three steps from the cheapest:
// - a value c = u + i w with rationals u, w: n - c d vanishes at t exactly
//   when t is a root of gcd(r, A^2 + B^2) for A = n - u d, B = w d (the norm
//   of n - c d to Q[t], whose roots are those of n - c d and n - conj(c) d);
//   the ball of x tells c from conj(c) when w is not 0;
// - x real: not when x takes distinct values at the roots of the irreducible
//   factor f of r that holds t (t and conj(t) both are roots of f, and
//   conj(x(t)) = x(conj(t)));
// - otherwise the minimal polynomial of x over Q[t]/(f) decides, whose
//   degree is at most deg f (Conjugates).
class ComplexTies {
public:
    ComplexTies(const IntPoly& r, const IntPoly& numerator, const IntPoly& denominator,
                unsigned digits, slong dearAbove)
        : r_(&r), numerator_(&numerator), denominator_(&denominator), digits_(digits),
          dearAbove_(dearAbove) {}

    // Whether the value (a ball around x(t)) lies on the line Re = b (or
    // Im = b).
    Decision onLine(const acb_t t, const acb_t value, const mpq_class& b, bool realPart,
                    slong precision) {
        const arb_srcptr other = realPart ? acb_imagref(value) : acb_realref(value);
        for (const mpq_class& w : candidates(other)) {
            const Decision equal = realPart ? equals(t, value, b, w, precision)
                                            : equals(t, value, w, b, precision);
            if (equal != Decision::no)
                return equal;
        }
        const int factor = factorOf(t, precision);
        if (factor < 0)
            return Decision::unknown;
        Factor& f = factors_[static_cast<std::size_t>(factor)];
        if (!realPart && b == 0) {
            if (!f.distinctValues)
                f.distinctValues = takesDistinctValues(f.polynomial, *numerator_, *denominator_);
            if (*f.distinctValues)
                return Decision::no;
        }
        // The minimal polynomial is dear: a ball that holds b by chance
        // leaves it at a higher precision first.
        if (precision < dearAbove_)
            return Decision::unknown;
        if (!f.conjugates)
            f.conjugates.emplace(f.polynomial, *numerator_, *denominator_);
        return f.conjugates->onLine(value, b, realPart, precision);
    }

private:
    struct Factor {
        IntPoly polynomial;
        IntPoly cofactor;  // r / polynomial
        std::optional<bool> distinctValues;
        std::optional<Conjugates> conjugates;
    };
    struct Gcd {
        IntPoly common;    // gcd(r, A^2 + B^2)
        IntPoly cofactor;  // r / common
    };

    // The rationals the ball may be exactly: 0, and its decimal at the
    // requested digits.
    std::vector<mpq_class> candidates(const arb_t ball) const {
        std::vector<mpq_class> result;
        if (arb_contains_zero(ball))
            result.push_back(0);
        const mpq_class rounded = roundToDigits(toRational(arb_midref(ball)), digits_).value();
        if (rounded != 0 && arb_contains_fmpq(ball, rational(rounded).get()))
            result.push_back(rounded);
        return result;
    }

    // Whether x(t) = u + i w.
    Decision equals(const acb_t t, const acb_t value, const mpq_class& u, const mpq_class& w,
                    slong precision) {
        const auto key = std::make_pair(u, w);
        auto known = gcds_.find(key);
        if (known == gcds_.end()) {
            const mpz_class scale = lcm(u.get_den(), w.get_den());
            const mpq_class scaledU = u * scale, scaledW = w * scale;
            IntPoly a, b, norm;
            fmpz_poly_scalar_mul_fmpz(a.get(), numerator_->get(), integer(scale).get());
            fmpz_poly_scalar_submul_fmpz(a.get(), denominator_->get(),
                                         integer(scaledU.get_num()).get());
            fmpz_poly_scalar_mul_fmpz(b.get(), denominator_->get(),
                                      integer(scaledW.get_num()).get());
            fmpz_poly_sqr(norm.get(), a.get());
            fmpz_poly_sqr(b.get(), b.get());
            fmpz_poly_add(norm.get(), norm.get(), b.get());
            Gcd gcd;
            fmpz_poly_gcd(gcd.common.get(), r_->get(), norm.get());
            fmpz_poly_div(gcd.cofactor.get(), r_->get(), gcd.common.get());
            known = gcds_.emplace(key, std::move(gcd)).first;
        }
        if (known->second.common.degree() <= 0)
            return Decision::no;
        const Decision root =
            complexVanishesAt(known->second.common, known->second.cofactor, t, precision);
        if (root != Decision::yes || w == 0)
            return root;
        // x(t) is c or conj(c): the ball must leave out conj(c) = u - i w.
        Fmpq conjugateImaginary = rational(-w);
        return arb_contains_fmpq(acb_imagref(value), conjugateImaginary.get()) ? Decision::unknown
                                                                            : Decision::yes;
    }

    // The index of the irreducible factor of r that vanishes at t, or -1
    // while the ball does not tell.
    int factorOf(const acb_t t, slong precision) {
        if (factors_.empty()) {
            fmpz_poly_factor_t factorization;
            fmpz_poly_factor_init(factorization);
            fmpz_poly_factor(factorization, r_->get());
            for (slong k = 0; k < factorization->num; ++k) {
                Factor& factor = factors_.emplace_back();
                fmpz_poly_set(factor.polynomial.get(), factorization->p + k);
                fmpz_poly_div(factor.cofactor.get(), r_->get(), factor.polynomial.get());
            }
            fmpz_poly_factor_clear(factorization);
        }
        for (std::size_t k = 0; k < factors_.size(); ++k) {
            const Decision root =
                complexVanishesAt(factors_[k].polynomial, factors_[k].cofactor, t, precision);
            if (root == Decision::yes)
                return static_cast<int>(k);
            if (root == Decision::unknown)
                return -1;
        }
        return -1;
    }

    const IntPoly* r_;
    const IntPoly* numerator_;
    const IntPoly* denominator_;
    unsigned digits_;
    slong dearAbove_;  // the precision from which the minimal polynomial serves
    std::map<std::pair<mpq_class, mpq_class>, Gcd> gcds_;
    std::deque<Factor> factors_;  // Conjugates keep pointers into them
};

struct Point {
    std::vector<std::string> text;
    std::vector<mpq_class> key;  // real and imaginary part of each coordinate
};

class Certifier {
public:
    Certifier(const UnivariateRepresentation& representation, unsigned digits, bool complex)
        : digits_(digits), complex_(complex) {
        const IntPoly eliminant = toIntPoly(representation.eliminant);
        eliminant_ = squarefreePart(eliminant);
        IntPoly derivative;
        fmpz_poly_derivative(derivative.get(), eliminant.get());
        // Reserved: the ties keep pointers into both.
        numerators_.reserve(representation.coordinates.size());
        ties_.reserve(representation.coordinates.size());
        denominators_.reserve(representation.coordinates.size());
        for (const Coordinate& coordinate : representation.coordinates) {
            numerators_.push_back(toIntPoly(coordinate.numerator));
            IntPoly denominator;
            if (coordinate.overDerivative)
                fmpz_poly_scalar_mul_fmpz(denominator.get(), derivative.get(),
                                          integer(coordinate.denominator).get());
            else
                fmpz_poly_set_fmpz(denominator.get(), integer(coordinate.denominator).get());
            denominators_.push_back(std::move(denominator));
            if (complex)
                ties_.emplace_back(eliminant_, numerators_.back(), denominators_.back(), digits,
                                   4 * startPrecision() + 32);
        }
    }

    CertifiedSolutions run() {
        CertifiedSolutions result;
        result.distinctRoots = static_cast<std::size_t>(std::max<slong>(eliminant_.degree(), 0));
        // Isolated at a low precision, each root refined alone to what its
        // digits ask.
        const slong start = startPrecision();
        RefinedRoots roots(eliminant_, 64);
        std::vector<Point> points;
        slong highest = start;
        // Each root at the precision its coordinates need; a restart (the
        // roots numbered anew) begins the points again.
        for (std::size_t k = 0; k < roots.size();) {
            bool done = false;
            for (slong precision = start; !done; precision *= 2) {
                if (precision > maxPrecisionBits)
                    throw std::runtime_error("the solutions could not be certified");
                checkCancelled();
                const ComplexBall& root = roots.root(k, precision);
                if (roots.restarted()) {
                    points.clear();
                    k = 0;
                    highest = std::max(highest, precision);
                    break;
                }
                if (!isReal(root) && !complex_) {
                    k = roots.size();
                    break;
                }
                Point point;
                done = pointAt(root, precision + 32, point);
                if (done) {
                    points.push_back(std::move(point));
                    highest = std::max(highest, precision);
                    ++k;
                }
            }
        }
        std::sort(points.begin(), points.end(),
                  [](const Point& a, const Point& b) { return a.key < b.key; });
        for (Point& point : points)
            result.points.push_back(std::move(point.text));
        result.precisionBits = highest;
        return result;
    }

private:
    slong startPrecision() const { return std::max(64L, static_cast<long>(digits_ * 3.33) + 32); }

    // The point at the root, or false when some coordinate needs more precision.
    bool pointAt(const ComplexBall& root, slong working, Point& point) {
        for (std::size_t i = 0; i < numerators_.size(); ++i) {
            const bool done = isReal(root)
                                  ? realCoordinate(i, acb_realref(root.get()), working, point)
                                  : complexCoordinate(i, root, working, point);
            if (!done)
                return false;
        }
        return true;
    }

    bool realCoordinate(std::size_t i, const arb_t t, slong precision, Point& point) {
        Ball value;
        evaluate(i, t, precision, value.get());
        const auto equals = [&](const mpq_class& b) {
            return vanishesAt(eliminant_, shifted(numerators_[i], denominators_[i], b), t,
                              precision);
        };
        const auto decimal = certifiedDecimal(value.get(), digits_, equals);
        if (!decimal)
            return false;
        point.text.push_back(decimal->text());
        point.key.push_back(decimal->value());
        point.key.push_back(0);
        return true;
    }

    bool complexCoordinate(std::size_t i, const ComplexBall& t, slong precision, Point& point) {
        ComplexBall value;
        ComplexBall denominator;
        arb_fmpz_poly_evaluate_acb(value.get(), numerators_[i].get(), t.get(), precision);
        arb_fmpz_poly_evaluate_acb(denominator.get(), denominators_[i].get(), t.get(), precision);
        acb_div(value.get(), value.get(), denominator.get(), precision);
        ComplexTies& ties = ties_[i];
        const auto real = certifiedDecimal(
            acb_realref(value.get()), digits_, [&](const mpq_class& b) {
                return ties.onLine(t.get(), value.get(), b, true, precision);
            });
        const auto imaginary = certifiedDecimal(
            acb_imagref(value.get()), digits_, [&](const mpq_class& b) {
                return ties.onLine(t.get(), value.get(), b, false, precision);
            });
        if (!real || !imaginary)
            return false;
        std::string text = real->text();
        if (imaginary->significand != 0) {
            const std::string im = imaginary->text();
            text += (imaginary->negative ? "" : "+") + im + "i";
        }
        point.text.push_back(std::move(text));
        point.key.push_back(real->value());
        point.key.push_back(imaginary->value());
        return true;
    }

    void evaluate(std::size_t i, const arb_t t, slong precision, arb_t value) {
        Ball denominator;
        arb_fmpz_poly_evaluate_arb(value, numerators_[i].get(), t, precision);
        arb_fmpz_poly_evaluate_arb(denominator.get(), denominators_[i].get(), t, precision);
        arb_div(value, value, denominator.get(), precision);
    }

    unsigned digits_;
    bool complex_;
    IntPoly eliminant_;
    std::vector<IntPoly> numerators_;
    std::vector<IntPoly> denominators_;  // constant, or a multiple of q'

    std::vector<ComplexTies> ties_;
};

}  // namespace

Univariate squarefreePart(const Univariate& polynomial) {
    const IntPoly part = squarefreePart(toIntPoly(polynomial));
    Univariate result(static_cast<std::size_t>(part.degree() + 1));
    Fmpz c;
    for (std::size_t k = 0; k < result.size(); ++k) {
        fmpz_poly_get_coeff_fmpz(c.get(), part.get(), static_cast<slong>(k));
        fmpz_get_mpz(result[k].get_mpz_t(), c.get());
    }
    return result;
}

CertifiedSolutions certifiedSolutions(const UnivariateRepresentation& representation,
                                      unsigned digits, bool complex) {
    return Certifier(representation, digits, complex).run();
}

}  // namespace groebner::solve
