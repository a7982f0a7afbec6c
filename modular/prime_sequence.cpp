#include "modular/prime_sequence.h"

#include <flint/ulong_extras.h>

namespace groebner::modular {

PrimeSequence::PrimeSequence(std::uint64_t seed) : generator_(seed) {}

std::uint32_t PrimeSequence::next() {
    // About 5·10^7 primes lie in the range: a repeat is rare, and a draw takes
    // some 21 tries on average.
    for (;;) {
        const auto candidate = static_cast<std::uint32_t>(lowest | (generator_() >> 34));
        if (n_is_prime(candidate) && drawn_.insert(candidate).second)
            return candidate;
    }
}

std::uint64_t entropySeed() {
    std::random_device entropy;
    return (std::uint64_t{entropy()} << 32) ^ entropy();
}

}  // namespace groebner::modular
