#include "modular/prime_sequence.h"

#include <stdexcept>

#include <flint/ulong_extras.h>

namespace groebner::modular {

std::uint32_t PrimeSequence::next() {
    std::uint32_t candidate = last_ == 0 ? 0x7fffffffu : last_ - 2;
    while (candidate > 2 && !n_is_prime(candidate))
        candidate -= 2;
    if (candidate <= 2)
        throw std::runtime_error("the sequence of primes below 2^31 is exhausted");
    last_ = candidate;
    return candidate;
}

}  // namespace groebner::modular
