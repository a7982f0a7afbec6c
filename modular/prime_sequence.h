#pragma once
// The fixed sequence of primes the modular engine works with, so that every
// run is reproducible: the primes below 2^31, from the largest downward.

#include <cstdint>

namespace groebner::modular {

class PrimeSequence {
public:
    // The next prime of the sequence, starting with 2147483647 = 2^31 - 1.
    std::uint32_t next();

private:
    std::uint32_t last_ = 0;
};

}  // namespace groebner::modular
