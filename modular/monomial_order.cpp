/*
 * Entry-by-entry loops over dense exponent vectors, reading at most `variables` entries behind
 * each pointer.
 */
#include "modular/monomial_order.h"

namespace groebner::modular {

std::uint64_t totalDegree(const std::uint32_t* exponents, unsigned variables) {
    // The sum is 64 bits wide: two exponents of 2^31 give 2^32, which 32 bits would wrap to 0.
    std::uint64_t sum = 0;
    for (unsigned v = 0; v < variables; ++v)
        sum += exponents[v];
    return sum;
}

bool divides(const std::uint32_t* d, const std::uint32_t* m, unsigned variables) {
    for (unsigned v = 0; v < variables; ++v)
        if (d[v] > m[v])
            return false;
    return true;
}

bool coprime(const std::uint32_t* a, const std::uint32_t* b, unsigned variables) {
    for (unsigned v = 0; v < variables; ++v)
        if (a[v] != 0 && b[v] != 0)
            return false;
    return true;
}

}  // namespace groebner::modular
