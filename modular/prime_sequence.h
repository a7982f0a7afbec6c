#pragma once
// The primes the modular engine works with: drawn at random from [2^30, 2^31)
// by a generator seeded from the system's entropy (or by --seed), so that no
// input can be built against them, and a run is reproducible on demand. A
// sequence never repeats a prime.

#include <cstdint>
#include <random>
#include <unordered_set>

namespace groebner::modular {

class PrimeSequence {
public:
    // The same seed gives the same primes on every machine: the draw uses the
    // generator's raw output, which the C++ standard fixes, and no library
    // distribution.
    explicit PrimeSequence(std::uint64_t seed);

    // The next prime of the sequence, uniform among the primes of the range
    // not drawn before.
    std::uint32_t next();

    static constexpr std::uint32_t lowest = std::uint32_t{1} << 30;  // the range [lowest, 2·lowest)

private:
    std::mt19937_64 generator_;
    std::unordered_set<std::uint32_t> drawn_;
};

// A seed from the system's entropy (std::random_device).
std::uint64_t entropySeed();

}  // namespace groebner::modular
