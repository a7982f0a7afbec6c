/*
 * Finds all roots at once, each pass moving every unfinished root by a Newton step corrected for
 * the pull of the others. The starting points come from the sizes of the coefficients alone, so
 * one circle is laid per edge of their hull. Polynomial and derivative are evaluated with a
 * separate exponent, and only their quotient returns to plain doubles. Roots are updated in place,
 * so later ones in a pass already see the new positions.
 */
#include "solve/approximate_roots.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "algebra/cancellation.h"

namespace groebner::solve {

namespace {

using Complex = std::complex<double>;

// A complex number m 2^e with the larger part of m in [0.5, 1) (or m = 0).
struct Scaled {
    Complex mantissa;
    long exponent = 0;

    void normalize() {
        const double size = std::max(std::abs(mantissa.real()), std::abs(mantissa.imag()));
        if (size == 0) {
            exponent = 0;
            return;
        }
        int shift = 0;
        // Both parts take the same shift, set by the larger: 6 + i has size 6 = 0.75 * 2^3, so it
        // becomes 0.75 + 0.125i with 3 added to the exponent.
        std::frexp(size, &shift);
        mantissa = {std::ldexp(mantissa.real(), -shift), std::ldexp(mantissa.imag(), -shift)};
        exponent += shift;
    }

    void multiply(Complex z) {
        mantissa *= z;
        normalize();
    }

    void add(Complex m, long e) {
        if (m == Complex(0))
            return;
        // A zero sum has a meaningless exponent, so it is replaced outright. Past a gap of 1100
        // bits the smaller term is far below the 53 bits of a double and is dropped.
        if (mantissa == Complex(0) || e > exponent + 1100) {
            mantissa = m;
            exponent = e;
        } else if (e >= exponent - 1100) {
            const long top = std::max(e, exponent);
            mantissa = scaled(mantissa, exponent - top) + scaled(m, e - top);
            exponent = top;
        }
        normalize();
    }

    static Complex scaled(Complex m, long shift) {
        const int s = static_cast<int>(std::max(shift, -1100L));
        return {std::ldexp(m.real(), s), std::ldexp(m.imag(), s)};
    }
};

// p(z) / p'(z) by Horner's rule on both, in scaled numbers.
Complex newtonCorrection(const std::vector<ScaledNumber>& c, Complex z) {
    Scaled value, derivative;
    value.add(c.back().mantissa, c.back().exponent);
    for (std::size_t k = c.size() - 1; k-- > 0;) {
        // The derivative must advance first, as it needs the value from before this step. For z^2
        // - 3z + 2 at z = 3 the value runs 1, 0, 2 and the derivative 0, 1, 3, giving 2/3.
        derivative.multiply(z);
        derivative.add(value.mantissa, value.exponent);
        value.multiply(z);
        value.add(c[k].mantissa, c[k].exponent);
    }
    if (derivative.mantissa == Complex(0))
        return 0;
    const Complex ratio = value.mantissa / derivative.mantissa;
    return Scaled::scaled(ratio, value.exponent - derivative.exponent);
}

double log2Size(const ScaledNumber& c) {
    return c.mantissa == 0 ? -HUGE_VAL
                           : std::log2(std::abs(c.mantissa)) + static_cast<double>(c.exponent);
}

// Points on circles: for each edge of the upper convex hull of the points
// (k, log2 |c_k|), as many points as the edge is long, on the circle of the
// radius that balances its two ends (Bini's starting points).
std::vector<Complex> startingPoints(const std::vector<ScaledNumber>& c) {
    const std::size_t degree = c.size() - 1;
    std::vector<std::size_t> hull;
    for (std::size_t k = 0; k <= degree; ++k) {
        if (c[k].mantissa == 0)
            continue;
        while (hull.size() >= 2) {
            const std::size_t a = hull[hull.size() - 2], b = hull.back();
            const double cross = (log2Size(c[b]) - log2Size(c[a])) * static_cast<double>(k - a) -
                                 (log2Size(c[k]) - log2Size(c[a])) * static_cast<double>(b - a);
            // Collinear points are dropped too, so each edge has a different slope. With logs 0,
            // 1, 4 at k = 0, 1, 2 the cross is 1*2 - 4*1 = -2 and the middle point goes.
            if (cross > 0)
                break;
            hull.pop_back();
        }
        hull.push_back(k);
    }
    std::vector<Complex> points;
    for (std::size_t edge = 0; edge + 1 < hull.size(); ++edge) {
        const std::size_t from = hull[edge], to = hull[edge + 1], count = to - from;
        // For z^2 - 4 the logs are 2 and 0 over a length of 2, so the radius is 2^1 = 2.
        const double radius =
            std::exp2((log2Size(c[from]) - log2Size(c[to])) / static_cast<double>(count));
        const double offset = 0.7 + static_cast<double>(edge);
        for (std::size_t j = 0; j < count; ++j) {
            const double angle = 2 * std::numbers::pi * static_cast<double>(j) /
                                     static_cast<double>(count) + offset;
            points.push_back(std::polar(radius, angle));
        }
    }
    // A polynomial divisible by z^m (c_0 = 0): its m zero roots.
    while (points.size() < degree)
        points.push_back(0);
    return points;
}

}  // namespace

std::vector<std::complex<double>> approximateRoots(const std::vector<ScaledNumber>& coefficients) {
    // The list must not be empty, or this unsigned subtraction wraps around.
    const std::size_t degree = coefficients.size() - 1;
    std::vector<Complex> roots = startingPoints(coefficients);
    constexpr int maxIterations = 200;
    std::vector<bool> done(degree, false);
    for (int iteration = 0; iteration < maxIterations; ++iteration) {
        checkCancelled();
        bool moved = false;
        for (std::size_t i = 0; i < degree; ++i) {
            if (done[i])
                continue;
            const Complex correction = newtonCorrection(coefficients, roots[i]);
            Complex repulsion = 0;
            for (std::size_t j = 0; j < degree; ++j)
                if (j != i && roots[j] != roots[i])
                    repulsion += 1.0 / (roots[i] - roots[j]);
            // For z^2 - 4 with roots at 3 and -3, the correction is 5/6 and the repulsion 1/6, so
            // the step is 30/31 and 3 moves to about 2.03.
            const Complex step = correction / (1.0 - correction * repulsion);
            if (!std::isfinite(step.real()) || !std::isfinite(step.imag()))
                continue;
            roots[i] -= step;
            // The equality lets a root at exactly 0 with a zero step finish. Finished roots stay
            // put but still repel the others.
            if (std::abs(step) <= 1e-15 * std::abs(roots[i]))
                done[i] = true;
            else
                moved = true;
        }
        if (!moved)
            break;
    }
    return roots;
}

}  // namespace groebner::solve
