/*
 * Plain loops over exponent arrays that the caller sizes to `variables`; with zero variables they
 * give 0, 0 and true.
 */
#include "modular/monomial_order.h"

namespace groebner::modular {

std::uint64_t totalDegree(const std::uint32_t* exponents, unsigned variables) {
    // Summed in 64 bits, since 32-bit exponents could wrap.
    std::uint64_t sum = 0;
    for (unsigned v = 0; v < variables; ++v)
        sum += exponents[v];
    return sum;
}

std::uint64_t divisibilityMask(const std::uint32_t* exponents, unsigned variables) {
    std::uint64_t mask = 0;
    for (unsigned v = 0; v < variables; ++v) {
        const std::uint32_t e = exponents[v];
        const unsigned bits = (e >= 1) + (e >= 2) + (e >= 4) + (e >= 8);
        // Exponent 5 at v = 17 gives bits = 3, so 0b111 shifted by 4; variable 1 shares that
        // nibble, and OR keeps the larger run.
        mask |= ((std::uint64_t{1} << bits) - 1) << (4 * (v % 16));
    }
    return mask;
}

bool coprime(const std::uint32_t* a, const std::uint32_t* b, unsigned variables) {
    for (unsigned v = 0; v < variables; ++v)
        if (a[v] != 0 && b[v] != 0)
            return false;
    return true;
}

}  // namespace groebner::modular
